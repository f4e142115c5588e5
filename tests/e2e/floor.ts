// A business set up for selling, and the steps a bartender takes on the
// sales floor screens, driven through the page as a user would.
import type { Browser, Page } from "playwright-core";
import { expect } from "vitest";

import { newBusiness, type TestBusiness } from "./accounts";
import { openApp, signIn, toastText } from "./app-page";
import type { Account } from "./servers";

export interface DrinkSeed {
  name: string;
  price: number;
  stock: number;
  category?: string;
  barcode?: string;
}

export interface Floor {
  business: TestBusiness;
  drinks: Record<string, { id: string; name: string }>;
  customers: Record<string, { id: string; name: string }>;
  bartender: Account;
}

export async function seedFloor(drinks: DrinkSeed[], customers: string[]): Promise<Floor> {
  const business = await newBusiness();
  const floor: Floor = {
    business,
    drinks: {},
    customers: {},
    bartender: await business.addUser("bartender"),
  };
  for (const drink of drinks) {
    floor.drinks[drink.name] = await business.api("POST", "/drinks", drink);
  }
  for (const name of customers) {
    floor.customers[name] = await business.api("POST", "/customers", { name });
  }
  return floor;
}

export async function openFloor(browser: Browser, account: Account): Promise<Page> {
  const page = await openApp(browser);
  await signIn(page, account);
  await page.locator("#pos-products").waitFor();
  return page;
}

export async function expectToast(page: Page, text: string): Promise<void> {
  await expect.poll(() => toastText(page)).toBe(text);
}

export async function openTabFor(page: Page, customer: string): Promise<void> {
  await page.click("#new-tab-btn");
  await page.selectOption("#tab-customer-select", { label: customer });
  await page.click("#open-tab-btn");
  await page.locator(".tab-item.active", { hasText: customer }).waitFor();
}

// Finds the drink's card through the search box (the grid draws only the
// cards in sight) and clicks it.
export async function sellByClick(page: Page, drink: string): Promise<void> {
  await page.fill("#drink-search", drink);
  await page.locator(".product-card", { hasText: drink }).first().click();
}

export const panelOrders = (page: Page) =>
  page.locator(".tab-item.active .tab-order-name").allTextContents();

export async function stockOf(floor: Floor, drink: string): Promise<number> {
  const list = await floor.business.api<Array<{ id: string; stock: number }>>("GET", "/drinks");
  return list.find((entry) => entry.id === floor.drinks[drink].id)!.stock;
}

export interface ServiceTab {
  tab: { id: string; total_amount: number; paid_amount?: number; status: string };
  orders: unknown[];
}

export async function serviceTabOf(floor: Floor, customer: string): Promise<ServiceTab> {
  const list = await floor.business.api<Array<{ tab: { id: string; customer_id: string } }>>(
    "GET",
    "/tabs",
  );
  const entry = list.find(
    (candidate) => candidate.tab.customer_id === floor.customers[customer].id,
  );
  return floor.business.api("GET", `/tabs/${entry!.tab.id}/orders`);
}

// Units of the drink the service has recorded as sold, on tabs and walk-in.
export async function soldOf(floor: Floor, drink: string): Promise<number> {
  const rows = await floor.business.api<Array<{ drink_name: string; sold: number }>>(
    "GET",
    "/reports/stock-flow",
  );
  return rows.find((row) => row.drink_name === drink)?.sold ?? 0;
}

export async function walkInCart(page: Page, drinks: string[]): Promise<void> {
  await page.click("[data-action=toggle-mode]");
  for (const drink of drinks) await sellByClick(page, drink);
}

export async function payWalkIn(page: Page, amount: string): Promise<void> {
  await page.click("[data-action=process-payment]");
  await page.fill("#walkin-payment-amount", amount);
  await page.click("#walkin-payment-modal [data-action=pay]");
}
