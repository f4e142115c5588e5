// Bundles the web client into www/app/: one script, one style sheet, the
// font files it names and the barcode reader's WebAssembly file, so that the
// page loads nothing from the internet. Then writes the self-contained pages,
// each with its script and style inside: the operator console www/admin.html
// and the public pages www/landing.html, privacy, terms, support and contact.
//
// TAPRO_PRODUCTION_API sets the service address that pages inside the desktop
// shell and on public hosts use (default http://127.0.0.1:3000);
// TAPRO_MINIFY=0 leaves the script readable, for profiling.
import { createHash } from "node:crypto";
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { basename } from "node:path";

import { buildPublicPages } from "./public-pages.mjs";

import { ZXING_WASM_SHA256 } from "barcode-detector/ponyfill";
import * as esbuild from "esbuild";

const productionApi = process.env.TAPRO_PRODUCTION_API ?? "http://127.0.0.1:3000";

await esbuild.build({
  entryPoints: { app: "client/main.ts" },
  outdir: "www/app",
  bundle: true,
  format: "iife",
  target: "es2020",
  minify: process.env.TAPRO_MINIFY !== "0",
  sourcemap: true,
  legalComments: "linked",
  loader: { ".woff": "file", ".woff2": "file" },
  assetNames: "fonts/[name]-[hash]",
  define: { __TAPRO_PRODUCTION_API__: JSON.stringify(productionApi) },
  logLevel: "warning",
});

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
