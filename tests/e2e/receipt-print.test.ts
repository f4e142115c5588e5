// Receipts from the walk-in screens: the printed receipt fits 58 mm paper
// (a line of 32 characters, the widest such a printer takes, stays on one
// line; longer words break) and prints alone; "🖨️ Print & Pay" records the
// sale first and prints only once it is recorded.
import type { Browser, Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";

import { newBusiness, unique } from "./accounts";
import { signIn } from "./app-page";
import { useChromium } from "./browser";
import { expectToast, seedFloor, sellByClick, stockOf, type Floor } from "./floor";
import type { Account } from "./servers";
import { tabOnService, tabWithOrders } from "./tab-fixtures";

// 58 mm at the CSS resolution of 96 pixels to the inch.
const PAPER_PX = (58 / 25.4) * 96;
const LONG_WORD = "W".repeat(60);
// With "Staff: " before it, a line of 32 characters.
const STAFF_NAME = "Maria Jose Fernandes Lima";

async function addStaff(floor: Floor): Promise<Account> {
  const account = { username: unique("bartender"), password: unique("pw") };
  await floor.business.api("POST", "/users", { ...account, name: STAFF_NAME, role: "bartender" });
  return account;
}

interface Printed {
  toast: string;
  receipt: string;
}

// A till whose `window.print` only notes, for each call, the toast then
// shown and the receipt it would print.
async function openTill(browser: Browser, account: Account): Promise<Page> {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const prints: Printed[] = [];
    Object.assign(window, { prints });
    window.print = () => {
      prints.push({
        toast: document.querySelector(".toast-message")?.textContent ?? "",
        receipt: document.querySelector("#receipt-modal .receipt")?.textContent ?? "",
      });
    };
  });
  const page = await context.newPage();
  await page.goto(`${inject("siteUrl")}/app`);
  await signIn(page, account);
  await page.locator("#pos-products").waitFor();
  return page;
}

const prints = (page: Page) =>
  page.evaluate(() => (window as unknown as { prints: Printed[] }).prints);

// The payment modal of the tab, with `amount`, then "Pay & Print".
async function previewTabPayment(page: Page, tabId: string, amount: string) {
  if (!(await page.locator("#payment-modal.open").isVisible())) {
    await page.click(`#tab-list .status-badge[data-tab-id="${tabId}"]`);
    await page.click("#tab-details-modal [data-action=pay]");
    await page.locator("#payment-modal.open").waitFor();
  }
  await page.fill("#payment-amount", amount);
  await page.click("#payment-modal [data-action=pay-print]");
  await page.locator("#receipt-modal.open").waitFor();
}

// Walk-in mode, `units` of the drink in the cart, the payment modal with
// `amount`, then "Pay & Print".
async function previewWalkIn(page: Page, drink: string, units: number, amount: string) {
  if (!(await page.locator("#walkin-sidebar").isVisible())) {
    await page.click('[data-action="toggle-mode"]');
  }
  for (let unit = 0; unit < units; unit++) await sellByClick(page, drink);
  await page.click('#walkin-cart-footer [data-action="process-payment"]');
  await page.fill("#walkin-payment-amount", amount);
  await page.click('#walkin-payment-modal [data-action="pay-and-print"]');
  await expect.poll(() => page.locator("#receipt-modal .receipt").isVisible()).toBe(true);
}

// Text and element boxes of the receipt that reach past its edges.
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
    return { width: edge.width, pageScrollWidth: document.documentElement.scrollWidth, beyond };
  });
}

// How many lines of type the receipt's line holding `text` takes.
function linesOf(page: Page, text: string) {
  return page.locator("#receipt-modal .receipt-meta > div", { hasText: text }).evaluate((line) => {
    const range = document.createRange();
    range.selectNodeContents(line);
    return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
  });
}

// Elements on show that are neither the receipt, inside it, nor one of its
// containers.
function visibleOutsideReceipt(page: Page) {
  return page.evaluate(() => {
    const receipt = document.querySelector("#receipt-modal .receipt")!;
    return [...document.body.querySelectorAll("*")]
      .filter((element) => element.checkVisibility())
      .filter((element) => !receipt.contains(element) && !element.contains(receipt))
      .map((element) => element.id || element.className || element.tagName);
  });
}

describe("walk-in receipts", () => {
  const browser = useChromium();

  it("fit 58 mm paper and print alone, with the preview shown or closed", async () => {
    const drink = `${LONG_WORD} Lager`;
    const floor = await seedFloor([{ name: drink, price: 2.5, stock: 10 }], []);
    await floor.business.api("PUT", "/settings/businessName", { value: LONG_WORD });
    await floor.business.api("PUT", "/settings/businessEmail", {
      value: `${LONG_WORD}@example.com`,
    });
    const page = await openTill(browser(), await addStaff(floor));
    await previewWalkIn(page, drink, 3, "30");

    await page.setViewportSize({ width: Math.floor(PAPER_PX), height: 900 });
    await page.emulateMedia({ media: "print" });
    const layout = await overflowOfReceipt(page);
    expect(layout.beyond).toEqual([]);
    expect(layout.width).toBeCloseTo(PAPER_PX, 0);
    expect(layout.pageScrollWidth).toBeLessThanOrEqual(Math.floor(PAPER_PX));
    expect(`Staff: ${STAFF_NAME}`).toHaveLength(32);
    expect(await linesOf(page, "Staff:")).toBe(1);

    expect(await visibleOutsideReceipt(page)).toEqual([]);
    await page.emulateMedia({ media: "screen" });
    await page.click('#receipt-modal [data-action="cancel"]');
    await page.emulateMedia({ media: "print" });
    expect(await visibleOutsideReceipt(page)).toEqual([]);
    expect(await page.locator("#receipt-modal .receipt").isVisible()).toBe(true);
    expect(await prints(page)).toEqual([]);
  });

  it("print only once the sale is recorded, and not at all when it is refused", async () => {
    const floor = await seedFloor([{ name: "Lager", price: 2.5, stock: 10 }], []);
    const page = await openTill(browser(), floor.bartender);

    await previewWalkIn(page, "Lager", 1, "0");
    await page.click('#receipt-modal [data-action="print"]');
    await expectToast(page, "Invalid amount");
    // Long past the print's delay, still nothing printed or sold.
    await page.waitForTimeout(1000);
    expect(await prints(page)).toEqual([]);
    expect(await stockOf(floor, "Lager")).toBe(10);
    expect(await page.locator("#walkin-cart-items .cart-line").count()).toBe(1);

    await previewWalkIn(page, "Lager", 1, "20");
    await page.click('#receipt-modal [data-action="print"]');
    await expect.poll(async () => (await prints(page)).length).toBe(1);
    const [printed] = await prints(page);
    expect(printed.toast).toBe("Payment processed - Walk-in sale complete!");
    expect(printed.receipt).toMatch(/Lager\s*x2\s*\$5\.00/);
    expect(printed.receipt).toMatch(/Change:\s*\$15\.00/);
    expect(await stockOf(floor, "Lager")).toBe(8);
  });
});

describe("tab receipts", () => {
  const browser = useChromium();

  it("print once the payment is recorded, and not at all when it is refused", async () => {
    const business = await newBusiness();
    const tabId = await tabWithOrders(business, "Dana", [3, 4.5], ["Lager", "Wine"]);
    const page = await openTill(browser(), business.admin);

    await previewTabPayment(page, tabId, "0");
    expect(await page.locator("#receipt-modal .receipt").textContent()).toMatch(
      /Customer: Dana[\s\S]*Subtotal:\s*\$7\.50/,
    );
    await page.click('#receipt-modal [data-action="print"]');
    await expectToast(page, "Invalid amount");
    // Long past the print's delay, still nothing printed or paid.
    await page.waitForTimeout(1000);
    expect(await prints(page)).toEqual([]);
    expect((await tabOnService(business, tabId)).tab.paid_amount ?? 0).toBe(0);
    expect(await page.locator("#payment-modal.open").isVisible()).toBe(true);

    await previewTabPayment(page, tabId, "7.50");
    await page.click('#receipt-modal [data-action="print"]');
    await expect.poll(async () => (await prints(page)).length).toBe(1);
    const [printed] = await prints(page);
    expect(printed.toast).toBe("Tab closed!");
    expect(printed.receipt).toMatch(/Lager\s*x1\s*\$3\.00\s*Wine\s*x1\s*\$4\.50/);
    expect(printed.receipt).not.toMatch(/Paid:|Change:/);
    expect((await tabOnService(business, tabId)).tab).toMatchObject({
      status: "paid",
      paid_amount: 7.5,
    });
  });
});
