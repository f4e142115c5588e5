// The Menu and Stock pages and the drink form against the real service:
// creating, editing and deleting drinks, stock changes that keep other
// tills' sales, the roles that see them, label sheets and bar catalogues.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { unique } from "./accounts";
import { openApp, signIn, visibleNavItems } from "./app-page";
import { useChromium } from "./browser";
import {
  expectToast,
  openFloor,
  openTabFor,
  seedFloor,
  sellByClick,
  stockOf,
  type Floor,
} from "./floor";

async function openStockPage(page: Page): Promise<void> {
  await page.click(".nav-item[data-page=inventory]");
  await page.locator("#inventory-rows").waitFor();
}

const row = (page: Page, drink: string) => page.locator(".inventory-row", { hasText: drink });

// Finds the drink's row through the search box (only rows in sight are drawn).
async function findRow(page: Page, drink: string) {
  await page.fill("#inventory-search", drink);
  await row(page, drink).waitFor();
  return row(page, drink);
}

async function fillDrinkForm(page: Page, fields: Record<string, string>): Promise<void> {
  for (const [id, value] of Object.entries(fields)) await page.fill(`#${id}`, value);
}

const serviceDrinks = (floor: Floor, query = "") =>
  floor.business.api<Array<{ id: string; name: string; price: number; stock: number }>>(
    "GET",
    `/drinks${query}`,
  );

describe("the drinks catalogue", () => {
  const browser = useChromium();

  it("lets an administrator add, edit and delete a drink, and shows why a sold one stays", async () => {
    const floor = await seedFloor([{ name: "Sold Ale", price: 3, stock: 5 }], ["Ann"]);
    const page = await openFloor(browser(), floor.business.admin);
    page.on("dialog", (dialog) => void dialog.accept());
    await openStockPage(page);

    await page.click("[data-action=add-item]");
    expect(await page.locator("#drink-modal-title").textContent()).toBe("Add Drink");
    await fillDrinkForm(page, { "drink-name": "Pale, Hazy" });
    await page.click("#drink-save-btn");
    await expectToast(page, "Name and price are required");
    await fillDrinkForm(page, {
      "drink-name": "Pale, Hazy",
      "drink-price": "0",
      "drink-stock": "7",
    });
    // A double press adds the drink once.
    await page.dblclick("#drink-save-btn");
    await expectToast(page, "Drink added");
    const named = (await serviceDrinks(floor)).filter((drink) => drink.name === "Pale, Hazy");
    expect(named).toHaveLength(1);
    const added = named[0];
    expect(added).toMatchObject({
      price: 0,
      stock: 7,
      barcode: expect.stringMatching(/^BR\d{7}$/),
    });

    // Edited from its Menu card; a stock sold meanwhile is kept by a form
    // whose stock field was left alone, and its emptied barcode is renewed.
    await page.click(".nav-item[data-page=drinks]");
    await page.fill("#drinks-search", "Pale, Hazy");
    await page
      .locator(".menu-card", { hasText: "Pale, Hazy" })
      .locator("[data-action=edit]")
      .click();
    expect(await page.locator("#drink-modal-title").textContent()).toBe("Edit Item");
    await floor.business.api("PUT", `/drinks/${added.id}/stock`, { stock: 6, expected_stock: 7 });
    await fillDrinkForm(page, { "drink-price": "4.25", "drink-barcode": "" });
    // The form shows the stock the till last read: wait for the reload
    // that follows the save before opening it again.
    const reloaded = page.waitForResponse(
      (answer) =>
        new URL(answer.url()).pathname.endsWith("/drinks") && answer.request().method() === "GET",
    );
    await page.click("#drink-save-btn");
    await expectToast(page, "Drink updated");
    await reloaded;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    const edited = (await serviceDrinks(floor)).find((drink) => drink.id === added.id)!;
    expect(edited).toMatchObject({ price: 4.25, stock: 6 });
    // A stock typed into the form moves the stock by the difference from
    // the figure it showed: 6 shown, 10 typed, one sold meanwhile gives 9.
    await page
      .locator(".menu-card", { hasText: "Pale, Hazy" })
      .locator("[data-action=edit]")
      .click();
    expect(await page.inputValue("#drink-stock")).toBe("6");
    await floor.business.api("PUT", `/drinks/${added.id}/stock`, { stock: 5, expected_stock: 6 });
    await fillDrinkForm(page, { "drink-stock": "10" });
    await page.click("#drink-save-btn");
    await expectToast(page, "Drink updated");
    await expect
      .poll(async () => (await serviceDrinks(floor)).find((drink) => drink.id === added.id)!.stock)
      .toBe(9);
    expect((edited as { barcode?: string }).barcode).not.toBe(
      (added as { barcode?: string }).barcode,
    );

    await openStockPage(page);
    await (await findRow(page, "Pale, Hazy")).locator("[data-action=delete]").click();
    await expectToast(page, "Drink deleted");
    expect((await serviceDrinks(floor)).map((drink) => drink.name)).toEqual(["Sold Ale"]);

    // A drink put on a tab from its Menu card cannot go: the service says why.
    await openTabFor(page, "Ann");
    await page.click(".nav-item[data-page=drinks]");
    await page.fill("#drinks-search", "Sold Ale");
    await page.locator(".menu-card", { hasText: "Sold Ale" }).locator("[data-action=add]").click();
    await expectToast(page, "Added Sold Ale");
    await openStockPage(page);
    await (await findRow(page, "Sold Ale")).locator("[data-action=delete]").click();
    await expectToast(page, "Cannot delete Sold Ale: orders refer to it");
    expect(await serviceDrinks(floor)).toHaveLength(1);
  });

  it("keeps the page the user went to while a sale from the Menu is still being saved", async () => {
    const floor = await seedFloor([{ name: "Slow Stout", price: 4, stock: 5 }], ["Cal"]);
    const page = await openFloor(browser(), floor.business.admin);
    await openTabFor(page, "Cal");
    await page.click(".nav-item[data-page=drinks]");
    await page.fill("#drinks-search", "Slow Stout");

    // The drinks list the sale reloads comes back only once the user has moved on.
    let release = () => {};
    const released = new Promise<void>((resolve) => (release = resolve));
    let held = false;
    await page.route(
      (url) => url.pathname.endsWith("/drinks"),
      async (route) => {
        if (!held && route.request().method() === "GET") {
          held = true;
          await released;
        }
        await route.continue();
      },
    );
    const reloaded = page.waitForResponse((answer) =>
      new URL(answer.url()).pathname.endsWith("/drinks"),
    );
    await page
      .locator(".menu-card", { hasText: "Slow Stout" })
      .locator("[data-action=add]")
      .click();
    await expectToast(page, "Added Slow Stout");
    await openStockPage(page);
    release();
    await reloaded;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    expect(await page.locator(".catalogue-page h2").textContent()).toBe("Inventory");
    await findRow(page, "Slow Stout");
  });

  it("changes stock from the shown figure, keeping a sale rung on another till", async () => {
    const floor = await seedFloor([{ name: "Porter", price: 5, stock: 4 }], ["Bob"]);
    const page = await openFloor(browser(), floor.business.admin);
    await openStockPage(page);
    const porter = await findRow(page, "Porter");

    await porter.locator("[data-action=less]").click();
    await expectToast(page, "Stock updated");
    await expect.poll(() => stockOf(floor, "Porter")).toBe(0);
    await expect.poll(() => porter.locator(".stock-input").inputValue()).toBe("0");
    await porter.locator("[data-action=more]").click();
    await expect.poll(() => stockOf(floor, "Porter")).toBe(10);
    await expect.poll(() => porter.locator(".stock-input").inputValue()).toBe("10");

    // A bartender sells one on another till while this page still shows 10.
    const till = await openFloor(browser(), floor.bartender);
    await openTabFor(till, "Bob");
    await sellByClick(till, "Porter");
    await expect.poll(() => stockOf(floor, "Porter")).toBe(9);

    await porter.locator("[data-action=more]").click();
    await expect.poll(() => stockOf(floor, "Porter")).toBe(19);
    await expect.poll(() => porter.locator(".stock-input").inputValue()).toBe("19");

    await sellByClick(till, "Porter");
    await expect.poll(() => stockOf(floor, "Porter")).toBe(18);
    await porter.locator(".stock-input").fill("25");
    await porter.locator(".stock-input").press("Enter");
    await expect.poll(() => stockOf(floor, "Porter")).toBe(24);
    await expect.poll(() => porter.locator(".stock-input").inputValue()).toBe("24");

    // A negative figure, or a field left empty (letters leave a number field
    // empty), sends 0.
    await porter.locator(".stock-input").fill("-5");
    await porter.locator(".stock-input").press("Tab");
    await expect.poll(() => stockOf(floor, "Porter")).toBe(0);
    await expect.poll(() => porter.locator(".stock-input").inputValue()).toBe("0");
    await porter.locator("[data-action=more]").click();
    await expect.poll(() => porter.locator(".stock-input").inputValue()).toBe("10");
    await porter.locator(".stock-input").fill("");
    await porter.locator(".stock-input").press("Tab");
    await expect.poll(() => stockOf(floor, "Porter")).toBe(0);
  });

  it("lets a supervisor adjust stock and shows a bartender neither page", async () => {
    const floor = await seedFloor([{ name: "Cider", price: 4, stock: 2 }], []);
    const supervisor = await openApp(browser());
    await signIn(supervisor, await floor.business.addUser("supervisor"));
    expect(await visibleNavItems(supervisor)).toEqual(
      expect.arrayContaining(["drinks", "inventory"]),
    );
    await openStockPage(supervisor);
    await (await findRow(supervisor, "Cider")).locator("[data-action=more]").click();
    await expect.poll(() => stockOf(floor, "Cider")).toBe(12);

    const bartender = await openApp(browser());
    await signIn(bartender, floor.bartender);
    const items = await visibleNavItems(bartender);
    expect(items).not.toContain("drinks");
    expect(items).not.toContain("inventory");
  });

  it("prints a sheet of the selected labels in a window that loads nothing", async () => {
    const floor = await seedFloor(
      [
        { name: "Gin <b>Tonic</b>", price: 7, stock: 9, barcode: "5000112637722" },
        { name: "Rum", price: 6, stock: 9, barcode: "BR1234569" },
        { name: "Peanuts", price: 2, stock: 9 },
      ],
      [],
    );
    const page = await openFloor(browser(), floor.business.admin);
    const sent: string[] = [];
    page.context().on("request", (request) => sent.push(request.url()));
    await openStockPage(page);
    await (await findRow(page, "Gin <b>Tonic</b>")).locator("[data-action=tick]").check();
    await (await findRow(page, "Rum")).locator("[data-action=tick]").check();
    expect(await page.locator("#print-selected-btn").isEnabled()).toBe(true);
    const selectAll = page.locator(".inventory-select-all");
    const allTicked = () =>
      selectAll.evaluateAll((boxes) => boxes.map((box) => (box as HTMLInputElement).checked));
    expect(await allTicked()).toEqual([false, false]);
    // Every row ticked (a drink without a barcode too) ticks both boxes.
    await (await findRow(page, "Peanuts")).locator("[data-action=tick]").check();
    expect(await allTicked()).toEqual([true, true]);

    const opening = page.context().waitForEvent("page");
    await page.click("[data-action=print-selected]");
    const sheet = await opening;
    await sheet.locator(".label").nth(1).waitFor({ state: "attached" });
    expect(await sheet.title()).toBe("Barcode Labels");
    expect(await sheet.locator(".label svg").count()).toBe(2);
    expect(await sheet.locator(".label svg rect").count()).toBeGreaterThan(20);
    expect(await sheet.locator(".label-name").allTextContents()).toEqual([
      "Gin <b>Tonic</b>",
      "Rum",
    ]);
    expect(await sheet.locator("script, img, link").count()).toBe(0);
    const local = (url: string) =>
      /^(about:|data:|blob:|http:\/\/(127\.0\.0\.1|localhost)[:/])/.test(url);
    expect(sent.filter((url) => !local(url))).toEqual([]);

    await (await findRow(page, "Peanuts")).locator("[data-action=tick]").uncheck();
    expect(await allTicked()).toEqual([false, false]);
  });

  it("puts a drink created under a bar of the business into that bar's catalogue", async () => {
    const floor = await seedFloor([{ name: "House Lager", price: 4, stock: 5 }], []);
    const bar = await floor.business.addBar(unique("Terrace"));
    const page = await openFloor(browser(), floor.business.admin);
    await page.click("#bar-selector-btn");
    await page.click(`[data-bar-id="${bar.id}"]`);
    await page.click(".nav-item[data-page=drinks]");
    await page.locator("#drinks-grid").waitFor();

    await page.click(".nav-item[data-page=inventory]");
    await page.click("[data-action=add-item]");
    await fillDrinkForm(page, { "drink-name": "Terrace Spritz", "drink-price": "8" });
    await page.click("#drink-save-btn");
    await expectToast(page, "Drink added");
    expect((await serviceDrinks(floor, `?bar_id=${bar.id}`)).map((drink) => drink.name)).toEqual([
      "Terrace Spritz",
    ]);
    await page.click(".nav-item[data-page=drinks]");
    await expect
      .poll(() => page.locator(".menu-card .menu-card-name").allTextContents())
      .toEqual(["Terrace Spritz"]);
  });
});
