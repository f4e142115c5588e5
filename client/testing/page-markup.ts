// Tests of the page's screens run on its own markup, without its scripts.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

const page = readFileSync(resolve(import.meta.dirname, "../../www/index.html"), "utf8");

export function loadPageMarkup(): void {
  document.body.innerHTML = /<body[^>]*>([\s\S]*)<\/body>/
    .exec(page)![1]
    .replace(/<script[\s\S]*?<\/script>/g, "");
}
