// Writes the pages that carry their own script and style inline, so that the
// public host serves each one as a single file: the operator console and the
// public site's landing and information pages. Page markup comes from a
// template whose style and script comments are replaced by the bundles.
import { readFile, writeFile } from "node:fs/promises";

import * as esbuild from "esbuild";

const STYLE_SLOT = "/* page-style */";
const SCRIPT_SLOT = "/* page-script */";

// The script and style of one entry, kept in memory.
async function bundle(entry, productionApi) {
  const result = await esbuild.build({
    entryPoints: [entry],
    outdir: "inline",
    bundle: true,
    write: false,
    format: "iife",
    target: "es2020",
    minify: process.env.TAPRO_MINIFY !== "0",
    legalComments: "none",
    define: { __TAPRO_PRODUCTION_API__: JSON.stringify(productionApi) },
    logLevel: "warning",
  });
  const text = (extension) =>
    result.outputFiles.find((file) => file.path.endsWith(extension))?.text ?? "";
  const script = text(".js");
  // Inline text must not end its own element early.
  if (/<\/script/i.test(script)) throw new Error(`${entry}: script contains "</script"`);
  const style = text(".css");
  if (/<\/style/i.test(style)) throw new Error(`${entry}: style contains "</style"`);
  return { script, style };
}

function fill(template, slot, text, name) {
  if (!template.includes(slot)) throw new Error(`${name}: no ${slot} slot`);
  return template.replace(slot, () => text);
}

async function writePage(output, template, code, name) {
  const page = fill(fill(template, STYLE_SLOT, code.style, name), SCRIPT_SLOT, code.script, name);
  await writeFile(output, page);
}

const escapeText = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);

// The four information pages share one frame; each brings its title, its
// sub-line and its content.
const INFO_PAGES = [
  {
    name: "privacy",
    title: "Privacy Policy",
    subline: "Your data privacy is our top priority. Learn how we protect your information.",
  },
  {
    name: "terms",
    title: "Terms of Service",
    subline: "Please read these terms carefully before using Tapro.",
  },
  {
    name: "support",
    title: "Support Center",
    subline: "We're here to help you get the most out of Tapro.",
  },
  {
    name: "contact",
    title: "Contact Us",
    subline: "We'd love to hear from you. Get in touch and we'll respond as soon as possible.",
  },
];

// The head lines and the footer that every public page shares.
async function withSharedParts(template, name) {
  const head = await readFile("site/pages/head.html", "utf8");
  const footer = await readFile("site/pages/footer.html", "utf8");
  return fill(
    fill(template, "<!-- site-head -->", head, name),
    "<!-- site-footer -->",
    footer,
    name,
  );
}

export async function buildPublicPages({ productionApi }) {
  await writePage(
    "www/admin.html",
    await readFile("console/admin.html", "utf8"),
    await bundle("console/main.ts", productionApi),
    "admin.html",
  );
  await writePage(
    "www/landing.html",
    await withSharedParts(await readFile("site/pages/landing.html", "utf8"), "landing.html"),
    await bundle("site/pages/landing.ts", productionApi),
    "landing.html",
  );
  const frame = await withSharedParts(
    await readFile("site/pages/info-frame.html", "utf8"),
    "info-frame.html",
  );
  const infoCode = await bundle("site/pages/info.ts", productionApi);
  for (const { name, title, subline } of INFO_PAGES) {
    const content = await readFile(`site/pages/${name}.html`, "utf8");
    let page = frame.replaceAll("{{title}}", escapeText(title));
    page = page.replaceAll("{{subline}}", escapeText(subline));
    page = fill(page, "<!-- page-content -->", content, name);
    await writePage(`www/${name}.html`, page, infoCode, `${name}.html`);
  }
}
