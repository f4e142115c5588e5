// Bundles the web client into www/app/: one script, one style sheet and the
// font files it names, so that the page loads nothing from the internet.
//
// TAPRO_PRODUCTION_API sets the service address that pages inside the desktop
// shell and on public hosts use (default http://127.0.0.1:3000);
// TAPRO_MINIFY=0 leaves the script readable, for profiling.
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
