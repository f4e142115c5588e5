import { beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { newBusiness, type TestBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";
import { expectToast } from "./floor";

interface Item {
  id: string;
  name: string;
  supplier: string | null;
  current_stock: number;
  cost_per_unit: number;
}

async function openWarehouse(page: Page, business: TestBusiness): Promise<void> {
  await signIn(page, business.admin);
  await page.click('.nav-item[data-page="warehouse"]');
  await page.locator(".warehouse-page").waitFor();
}

describe("warehouse page", () => {
  const browser = useChromium();
  let business: TestBusiness;
  beforeAll(async () => {
    business = await newBusiness();
  });

  it("imports a file whose quoted supplier names hold commas, and updates a known item", async () => {
    await business.api("POST", "/warehouse", { name: "Lager", unit: "cases", current_stock: 1 });
    const page = await openApp(browser());
    await openWarehouse(page, business);
    await page.click('[data-action="import"]');
    const file =
      "Name,Category,Stock,Min Stock,Cost/Unit,Selling Price,Value,Supplier\n" +
      'Gin,Spirits,12,2,15.5,40.00,186.00,"Smith, Jones & Co"\n' +
      'Lager,Beer,30,5,1.2,3.00,36.00,"Brewers, Ltd"\n' +
      "Rum,Spirits,-3,0,1,1,0,Nobody\n";
    await page.setInputFiles("#warehouse-csv-input", {
      name: "stock.csv",
      mimeType: "text/csv",
      buffer: Buffer.from(file),
    });
    await expect.poll(() => page.locator("#warehouse-csv-count").textContent()).toBe("2");
    await page.click("#warehouse-import-btn");
    await expect
      .poll(() => page.locator(".import-summary").textContent())
      .toBe("Created 1, updated 1, refused 1");
    expect(await page.locator(".import-refusals li").allTextContents()).toEqual([
      "Row 3 (Rum): Stock must be a number of 0 or more",
    ]);

    const items = await business.api<Item[]>("GET", "/warehouse");
    expect(items.map((item) => [item.name, item.supplier, item.current_stock])).toEqual([
      ["Lager", "Brewers, Ltd", 30],
      ["Gin", "Smith, Jones & Co", 12],
    ]);
    await page.click('#import-warehouse-modal [data-action="close"]');
    await expect
      .poll(() =>
        page.locator(".warehouse-row[data-item-id] .warehouse-cell:nth-child(9)").allTextContents(),
      )
      .toEqual(["Brewers, Ltd", "Smith, Jones & Co"]);
  });

  it("moves stock to a bar, which gets a new drink, and lists the move in the history", async () => {
    const bar = await business.addBar("Rooftop");
    const item = await business.api<Item>("POST", "/warehouse", {
      name: "Cider Crate",
      unit: "bottles",
      current_stock: 20,
      cost_per_unit: 2,
      selling_price: 6,
    });
    const page = await openApp(browser());
    await openWarehouse(page, business);
    await page.click(`[data-action="transfer"][data-item-id="${item.id}"]`);
    await page.selectOption("#transfer-type", "transfer_to_bar");
    await expect.poll(() => page.locator("#transfer-price").inputValue()).toBe("6");
    await page.selectOption("#transfer-bar", bar.id);
    await page.fill("#transfer-quantity", "8");
    await page.fill("#transfer-notes", "Friday night");
    await page.click('#transfer-modal-layer [data-action="submit"]');
    await expectToast(page, "Transfer successful");

    const barDrinks = await business.api<
      Array<{ name: string; stock: number; price: number; warehouse_id: string }>
    >("GET", `/drinks?bar_id=${bar.id}`);
    expect(barDrinks).toEqual([
      expect.objectContaining({ name: "Cider Crate", stock: 8, price: 6, warehouse_id: item.id }),
    ]);
    await expect
      .poll(() => page.locator(".history-table tbody tr").first().locator("td").allTextContents())
      .toEqual([
        expect.any(String),
        "Cider Crate",
        "📤 To Bar",
        "8",
        expect.any(String),
        "Friday night",
      ]);
    const stockCell = page
      .locator(`.warehouse-row[data-item-id="${item.id}"] .warehouse-cell`)
      .nth(3);
    expect(await stockCell.textContent()).toBe("12");
  });
});
