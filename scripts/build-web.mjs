// Bundles the web client into www/app/: one script, one style sheet, the
// font files it names and the barcode reader's WebAssembly file, so that the
// page loads nothing from the internet. Then writes the self-contained pages,
// each with its script and style inside: the operator console www/admin.html
// and the public pages www/landing.html, privacy, terms, support and contact.
//
// The source maps go to build/sourcemaps/app/, outside the web folder that
// the hosts and the desktop bundle serve, and the script names none: for
// debugging, load one into the browser's developer tools by hand.
//
// TAPRO_PRODUCTION_API sets the service address that pages inside the desktop
// shell and on public hosts use (default http://127.0.0.1:3000);
// TAPRO_MINIFY=0 leaves the script readable, for profiling.
import { createHash } from "node:crypto";
import { mkdir, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { basename, dirname, join, relative, resolve } from "node:path";

import { buildPublicPages } from "./public-pages.mjs";

import { ZXING_WASM_SHA256 } from "barcode-detector/ponyfill";
import * as esbuild from "esbuild";

const productionApi = process.env.TAPRO_PRODUCTION_API ?? "http://127.0.0.1:3000";

const SOURCE_MAPS = "build/sourcemaps/app";

const built = await esbuild.build({
  entryPoints: { app: "client/main.ts" },
  outdir: "www/app",
  bundle: true,
  write: false,
  format: "iife",
  target: "es2020",
  minify: process.env.TAPRO_MINIFY !== "0",
  sourcemap: "external",
  legalComments: "linked",
  loader: { ".woff": "file", ".woff2": "file" },
  assetNames: "fonts/[name]-[hash]",
  define: { __TAPRO_PRODUCTION_API__: JSON.stringify(productionApi) },
  logLevel: "warning",
});

// Maps an earlier build left in the web folder go too.
for (const name of await readdir("www/app", { recursive: true }).catch(() => [])) {
  if (name.endsWith(".map")) await rm(join("www/app", name));
}
// A map names its sources relative to where it lies; they stay where they are.
function movedMap(text, from, to) {
  const map = JSON.parse(text);
  map.sources = map.sources.map((source) => relative(to, resolve(from, source)));
  return JSON.stringify(map);
}

for (const file of built.outputFiles) {
  if (file.path.endsWith(".map")) {
    const path = join(SOURCE_MAPS, relative(resolve("www/app"), file.path));
    await mkdir(dirname(path), { recursive: true });
    await writeFile(path, movedMap(file.text, dirname(file.path), resolve(dirname(path))));
  } else {
    await mkdir(dirname(file.path), { recursive: true });
    await writeFile(file.path, file.contents);
  }
}

// The reader's WebAssembly file, from the zxing-wasm release that
// barcode-detector was built against; the page asks for it under app/ by its
// own name. A file that is not the one the bundled code expects stops the build.
async function copyBarcodeReader() {
  const detectorEntry = createRequire(import.meta.url).resolve("barcode-detector/ponyfill");
  const wasmPath = createRequire(detectorEntry).resolve("zxing-wasm/reader/zxing_reader.wasm");
  const wasm = await readFile(wasmPath);
  const digest = createHash("sha256").update(wasm).digest("hex");
  if (digest !== ZXING_WASM_SHA256) {
    throw new Error(`${wasmPath}: SHA-256 ${digest}, expected ${ZXING_WASM_SHA256}`);
  }
  await mkdir("www/app", { recursive: true });
  await writeFile(`www/app/${basename(wasmPath)}`, wasm);
}

await copyBarcodeReader();

await buildPublicPages({ productionApi });
