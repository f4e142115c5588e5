// A camera picture for Chromium's fake capture device: a Code 128 barcode
// drawn by JsBarcode in a page, centred on white, written as a short
// YUV4MPEG2 clip (4:2:0) that Chromium plays in a loop.
import { writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

import type { Browser } from "playwright-core";

const WIDTH = 640;
const HEIGHT = 480;
const FRAMES = 3;
const NEUTRAL_CHROMA = 128;

// The picture's luma, one byte per pixel, row by row.
async function barcodeLuma(browser: Browser, code: string): Promise<Buffer> {
  const page = await browser.newPage();
  try {
    await page.addScriptTag({
      path: createRequire(import.meta.url).resolve("jsbarcode/dist/JsBarcode.all.min.js"),
    });
    const luma = await page.evaluate(
      ([code, width, height]) => {
        const symbol = document.createElement("canvas");
        const draw = (window as unknown as { JsBarcode: (...args: unknown[]) => void }).JsBarcode;
        draw(symbol, code, { format: "CODE128", width: 2, height: 120, displayValue: false });
        const frame = document.createElement("canvas");
        frame.width = width;
        frame.height = height;
        const context = frame.getContext("2d")!;
        context.fillStyle = "#fff";
        context.fillRect(0, 0, width, height);
        context.drawImage(symbol, (width - symbol.width) / 2, (height - symbol.height) / 2);
        const rgba = context.getImageData(0, 0, width, height).data;
        // Black and white only: the red channel is the brightness.
        return Array.from({ length: width * height }, (_, pixel) => rgba[pixel * 4]);
      },
      [code, WIDTH, HEIGHT] as const,
    );
    return Buffer.from(luma);
  } finally {
    await page.close();
  }
}

// Writes the clip into `folder` and answers its path.
export async function barcodeCameraClip(
  browser: Browser,
  code: string,
  folder: string,
): Promise<string> {
  const luma = await barcodeLuma(browser, code);
  const chroma = Buffer.alloc((WIDTH / 2) * (HEIGHT / 2) * 2, NEUTRAL_CHROMA);
  const header = Buffer.from(`YUV4MPEG2 W${WIDTH} H${HEIGHT} F30:1 Ip A1:1 C420jpeg\n`);
  const frame = Buffer.concat([Buffer.from("FRAME\n"), luma, chroma]);
  const path = join(folder, "barcode.y4m");
  writeFileSync(path, Buffer.concat([header, ...Array<Buffer>(FRAMES).fill(frame)]));
  return path;
}
