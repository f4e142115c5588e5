// The printed receipt: on 58 mm paper nothing runs off the edge, a line of
// 32 characters (the widest such a printer takes) stays on one line, and
// the print style sheet leaves the receipt alone on the page.
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";

import { generateWalkInReceiptHTML } from "../../client/sales/receipt-markup";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";

// 58 mm at the CSS resolution of 96 pixels to the inch.
const PAPER_PX = Math.floor((58 / 25.4) * 96);

const LONG_WORD = "W".repeat(60);
// "Staff: " and 25 characters.
const STAFF_32 = "Staff: " + "Maria Jose Fernandes Lima";

const receipt = generateWalkInReceiptHTML(
  [
    { id: "walkin-1", drink_id: "d1", drink_name: LONG_WORD, price: 12345.67, quantity: 12 },
    { id: "walkin-2", drink_id: "d2", drink_name: "Q".repeat(32), price: 2.5, quantity: 1 },
  ],
  200000,
  "airtel_money",
  {
    staffName: STAFF_32.slice("Staff: ".length),
    businessName: LONG_WORD,
    businessAddress: "12 Long Street, Lilongwe, Malawi",
    businessEmail: `${LONG_WORD}@example.com`,
    businessPhone: "+265 999 999 999",
  },
  new Date(2025, 2, 5, 21, 7),
);

// Boxes of the receipt's text and elements that reach past its edges, in
// pixels beyond the edge.
function overflowOfReceipt(page: Page) {
  return page.evaluate(() => {
    const receipt = document.querySelector("#receipt-modal .receipt")!;
    const edge = receipt.getBoundingClientRect();
    const beyond: string[] = [];
    const check = (what: string, box: DOMRect) => {
      if (box.width === 0) return;
      const past = Math.max(edge.left - box.left, box.right - edge.right);
      if (past > 0.5) beyond.push(`${what} by ${past.toFixed(1)}px`);
    };
    for (const element of receipt.querySelectorAll("*")) {
      check(element.className || element.tagName, element.getBoundingClientRect());
    }
    const walker = document.createTreeWalker(receipt, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const box of range.getClientRects()) check(`"${node.textContent!.trim()}"`, box);
    }
    return {
      receiptWidth: edge.width,
      pageScrollWidth: document.documentElement.scrollWidth,
      beyond,
    };
  });
}

// Elements on show in the page that are neither the receipt, inside it, nor
// one of its containers.
function visibleOutsideReceipt(page: Page) {
  return page.evaluate(() => {
    const receipt = document.querySelector("#receipt-modal .receipt")!;
    return [...document.body.querySelectorAll("*")]
      .filter((element) => element.checkVisibility())
      .filter((element) => !receipt.contains(element) && !element.contains(receipt))
      .map((element) => element.id || element.className || element.tagName);
  });
}

describe("printed receipt", () => {
  const browser = useChromium();

  it("fits 58 mm paper and prints alone, with the preview shown or not", async () => {
    const page = await openApp(browser());
    await signIn(page, inject("demoBartender"));
    await page.evaluate((markup) => {
      document.getElementById("receipt-preview")!.innerHTML = markup;
    }, receipt.text);

    await page.setViewportSize({ width: PAPER_PX, height: 900 });
    await page.emulateMedia({ media: "print" });

    const layout = await overflowOfReceipt(page);
    expect(layout.beyond).toEqual([]);
    expect(layout.receiptWidth).toBeCloseTo((58 / 25.4) * 96, 0);
    expect(layout.pageScrollWidth).toBeLessThanOrEqual(PAPER_PX);

    const staffLine = page.locator("#receipt-modal .receipt-meta > div", { hasText: "Staff:" });
    expect(await staffLine.textContent()).toHaveLength(32);
    const lines = await staffLine.evaluate((line) => {
      const range = document.createRange();
      range.selectNodeContents(line);
      return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
    });
    expect(lines).toBe(1);

    expect(await visibleOutsideReceipt(page)).toEqual([]);
    await page.evaluate(() => document.getElementById("receipt-modal")!.classList.add("open"));
    expect(await visibleOutsideReceipt(page)).toEqual([]);
    expect(await page.locator("#receipt-modal .receipt").isVisible()).toBe(true);
  });
});
