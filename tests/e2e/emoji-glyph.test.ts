// The navigation, categories and drink cards use emoji as icons. Without an
// emoji font on the machine they draw as empty boxes, so this checks that the
// page's own font stack reaches a colour glyph for them.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { openApp } from "./app-page";
import { useChromium } from "./browser";

// A private-use character: no font draws it, so it shows what a missing glyph
// looks like (a box or nothing, never colour).
const NO_GLYPH = "\uE000";

// How many clearly coloured pixels `text` leaves when drawn in black on a
// canvas in the page, in the font family of `selector`'s first element.
function colourPixels(page: Page, selector: string, text: string): Promise<number> {
  return page.evaluate(
    ([selector, text]) => {
      const family = getComputedStyle(document.querySelector(selector)!).fontFamily;
      const canvas = document.createElement("canvas");
      canvas.width = canvas.height = 64;
      const context = canvas.getContext("2d", { willReadFrequently: true })!;
      context.font = `40px ${family}`;
      context.fillStyle = "black";
      context.textBaseline = "top";
      context.fillText(text, 8, 8);
      const { data } = context.getImageData(0, 0, 64, 64);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        const [red, green, blue, alpha] = [data[i], data[i + 1], data[i + 2], data[i + 3]];
        const spread = Math.max(red, green, blue) - Math.min(red, green, blue);
        if (alpha > 128 && spread > 48) count += 1;
      }
      return count;
    },
    [selector, text] as const,
  );
}

describe("emoji icons", () => {
  const browser = useChromium();

  it("draw as colour glyphs in the navigation's font, unlike a missing glyph", async () => {
    const page = await openApp(browser());
    const icons = await page
      .locator(".nav-icon")
      .evaluateAll((spans) => spans.map((span) => span.textContent!.trim()));
    expect(icons.length).toBeGreaterThan(0);

    expect(await colourPixels(page, ".nav-icon", NO_GLYPH)).toBe(0);
    for (const icon of [...icons, "🍺"]) {
      // A colour glyph covers a good part of its 40-pixel square.
      expect(
        await colourPixels(page, ".nav-icon", icon),
        `${icon} has no colour glyph; is fonts-noto-color-emoji installed (scripts/setup)?`,
      ).toBeGreaterThan(100);
    }
  });
});
