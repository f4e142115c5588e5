// Selling on the floor through the screens, against the real service: tabs
// opened and filled by click and by the Enter rule, walk-in sales whose
// stock falls exactly, a price a bartender changes with a supervisor's
// approval, and the refusals a bartender meets.
import { describe, expect, it } from "vitest";

import { useChromium } from "./browser";
import {
  expectToast,
  openFloor,
  openTabFor,
  panelOrders,
  seedFloor,
  sellByClick,
  serviceTabOf,
  stockOf,
} from "./floor";

const CATALOGUE = [
  { name: "Lager", price: 3.5, stock: 10, category: "Beer", barcode: "LAG001" },
  { name: "Merlot", price: 6, stock: 1, category: "Wine" },
  { name: "Cola", price: 0.1, stock: 50, category: "Soft" },
];

describe("the sales floor", () => {
  const browser = useChromium();

  it("opens a tab and rings up drinks by click and by the Enter rule", async () => {
    const floor = await seedFloor(CATALOGUE, ["Alice"]);
    const page = await openFloor(browser(), floor.bartender);

    await openTabFor(page, "Alice");
    await sellByClick(page, "Lager");
    await expectToast(page, "Added Lager");
    // An exact barcode, then the one name holding the text in any case.
    await page.fill("#drink-search", "LAG001");
    await page.press("#drink-search", "Enter");
    await expect.poll(() => panelOrders(page)).toHaveLength(2);
    expect(await page.inputValue("#drink-search")).toBe("");
    await page.fill("#drink-search", "merL");
    await page.press("#drink-search", "Enter");
    await expect.poll(() => panelOrders(page)).toHaveLength(3);

    // The last Merlot is gone: its card is refused, by click and by Enter.
    await page.fill("#drink-search", "Merlot");
    // The card turns out of stock once the till has taken in the sale.
    await expect
      .poll(() => page.locator(".product-card.out-of-stock", { hasText: "Merlot" }).count())
      .toBe(1);
    await page.locator(".product-card", { hasText: "Merlot" }).click();
    await expectToast(page, "Item not available");
    await page.press("#drink-search", "Enter");
    await expectToast(page, "Merlot is out of stock");
    await page.fill("#drink-search", "nothing like it");
    await page.press("#drink-search", "Enter");
    await expectToast(page, "No matching drink found");

    const onService = await serviceTabOf(floor, "Alice");
    expect(onService.orders).toHaveLength(3);
    expect(onService.tab.total_amount).toBe(13);
    expect(await stockOf(floor, "Lager")).toBe(8);
    expect(await stockOf(floor, "Merlot")).toBe(0);
  });

  it("asks for a tab before selling to one", async () => {
    const floor = await seedFloor(CATALOGUE, ["Alice"]);
    const page = await openFloor(browser(), floor.bartender);
    await sellByClick(page, "Lager");
    await expectToast(page, "Please select or create a tab first");
    await page.locator("#tab-modal.open").waitFor();
  });

  it("refuses a bartender's order on another's tab while tabs are owner-only", async () => {
    const floor = await seedFloor(CATALOGUE, ["Bob"]);
    await floor.business.api("PUT", "/settings/tab_add_permission", { value: "owner_only" });
    await floor.business.api("POST", `/customers/${floor.customers.Bob.id}/open-tab`, {
      customer_id: floor.customers.Bob.id,
    });
    const page = await openFloor(browser(), floor.bartender);
    await page.locator(".tab-item", { hasText: "Bob" }).click();
    await sellByClick(page, "Lager");
    await expectToast(page, "Only the tab owner can add items right now");
    expect((await serviceTabOf(floor, "Bob")).orders).toHaveLength(0);
  });

  it("sells two walk-in lines whose stock falls exactly, once for a double press", async () => {
    const floor = await seedFloor(CATALOGUE, []);
    const page = await openFloor(browser(), floor.bartender);
    await page.click("[data-action=toggle-mode]");
    await expectToast(page, "Walk-in mode enabled");
    for (const drink of ["Lager", "Lager", "Cola", "Cola", "Cola"]) await sellByClick(page, drink);
    await expect.poll(() => page.locator(".cart-line").count()).toBe(2);
    await expect.poll(() => page.locator(".cart-total").textContent()).toContain("7.30");

    await page.click("[data-action=process-payment]");
    await page.fill("#walkin-payment-amount", "10");
    await page.locator("#walkin-payment-modal [data-action=pay]").dblclick();
    await expectToast(page, "Payment processed - Walk-in sale complete!");
    // The toast comes first; the cart empties once the drinks are read again.
    await expect.poll(() => page.locator(".cart-line").count()).toBe(0);

    expect(await stockOf(floor, "Lager")).toBe(8);
    expect(await stockOf(floor, "Cola")).toBe(47);
  });
  it("charges a walk-in line the price a supervisor approved, with its reason", async () => {
    const floor = await seedFloor(CATALOGUE, []);
    await floor.business.api("PUT", "/settings/supervisorPassword", { value: "Sup3r-Secret!" });
    const page = await openFloor(browser(), floor.bartender);
    await page.click("[data-action=toggle-mode]");
    for (let unit = 0; unit < 2; unit++) await sellByClick(page, "Lager");

    await page.click(".cart-line [data-action=change-price]");
    await page.locator("#price-override-modal.open").waitFor();
    await page.fill("#price-override-amount", "2");
    await page.fill("#price-override-reason", "Band, at cost");
    await page.click("#price-override-modal [data-action=apply-price]");
    await page.locator("#supervisor-password-modal.open").waitFor();
    expect(await page.textContent("#supervisor-password-purpose")).toContain("change a price");
    await page.fill("#supervisor-password-input", "Sup3r-Secret!");
    await page.click("#supervisor-verify-btn");
    await expectToast(page, "Price of Lager set to $2.00");
    expect(await page.locator(".cart-line-price").innerText()).toMatch(
      /\$2\.00 × 2\s+list \$3\.50/,
    );

    await page.click("[data-action=process-payment]");
    await page.click("#walkin-payment-modal [data-action=pay]");
    await expectToast(page, "Payment processed - Walk-in sale complete!");
    const today = new Date().toISOString().slice(0, 10);
    const day = await floor.business.api<{
      takings: { walk_in_sales: { total: number } };
      price_overrides: { count: number; entries: Array<Record<string, unknown>> };
    }>("GET", `/reports/end-of-day?date=${today}`);
    expect(day.takings.walk_in_sales.total).toBe(4);
    expect(day.price_overrides.count).toBe(1);
    expect(day.price_overrides.entries[0]).toMatchObject({
      drink_name: "Lager",
      quantity: 2,
      list_price: 3.5,
      unit_price: 2,
      reason: "Band, at cost",
      approved_by: "supervisor approval",
    });
  });
});
