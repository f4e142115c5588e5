// A scripted evening on one till, for the report tests: tab payments and
// walk-in sales, some rung while the service cannot be reached and
// replayed afterwards, a tab left open and a removal logged.
import type { Page } from "playwright-core";
import { expect } from "vitest";

import type { TestBusiness } from "./accounts";
import { expectToast, sellByClick, seedFloor } from "./floor";
import { tabWithOrders } from "./tab-fixtures";
import { cutService, replayQueue } from "./till";

export interface Evening {
  business: TestBusiness;
  tabs: { dana: string; eli: string };
}

// What the evening takes, as the tests expect to see it.
export const EVENING = {
  total: 27.5,
  transactions: 4,
  tabPayments: { total: 20, count: 2 },
  walkIns: { total: 7.5, count: 2 },
  cash: { total: 12.5, count: 3 },
  card: { total: 15, count: 1 },
  openTabs: { count: 1, unpaid: 7.5 },
};

// The longest the report tests take from seeding to their last read.
export const EVENING_LENGTH_MS = 2 * 60_000;

// Every figure the tests read is for one UTC day. A run that would cross
// midnight waits for the new day first, so its sales and reads share it.
export async function startEveningOnOneDay(): Promise<void> {
  const now = Date.now();
  const nextMidnight = Math.ceil(now / 86_400_000) * 86_400_000;
  if (nextMidnight - now < EVENING_LENGTH_MS) {
    await new Promise((resolve) => setTimeout(resolve, nextMidnight - now + 1_000));
  }
}

export async function seedEvening(): Promise<Evening> {
  const floor = await seedFloor([{ name: "Lager", price: 2.5, stock: 20 }], []);
  const { business } = floor;
  const dana = await tabWithOrders(business, "Dana", [12, 8], ["Gin", "Wine"]);
  const eli = await tabWithOrders(business, "Eli, Table 4", [7.5, 3], ["Rum", "Soda"]);
  // A removal as the till logs it: the line goes, the log says so.
  const { orders } = await business.api<{
    orders: Array<{ order: { id: string; drink_name?: string } }>;
  }>("GET", `/tabs/${eli}/orders`);
  const soda = orders.find((entry) => entry.order.drink_name === "Soda") ?? orders[1];
  await business.api("DELETE", `/tabs/${eli}/orders/${soda.order.id}`);
  await business.api("POST", "/audit-logs", {
    action: "Removed order: Soda",
    entity_type: "order",
    entity_id: soda.order.id,
    details: "Soda",
  });
  return { business, tabs: { dana, eli } };
}

async function payTab(page: Page, tabId: string, amount: string, method: string) {
  await page.click(`#tab-list .status-badge[data-tab-id="${tabId}"]`);
  await page.locator("#tab-details-modal.open").waitFor();
  await page.click("#tab-details-modal [data-action=pay]");
  await page.locator("#payment-modal.open").waitFor();
  await page.click(`#payment-modal [data-action=select-method][data-method="${method}"]`);
  await page.fill("#payment-amount", amount);
  await page.click("#pay-btn");
  await page.locator("#payment-modal.open").waitFor({ state: "hidden" });
}

async function sellWalkIn(page: Page, units: number, amount: string) {
  if (!(await page.locator("#walkin-sidebar").isVisible())) {
    await page.click('[data-action="toggle-mode"]');
  }
  for (let unit = 0; unit < units; unit++) await sellByClick(page, "Lager");
  await page.click("[data-action=process-payment]");
  await page.fill("#walkin-payment-amount", amount);
  await page.click("#walkin-payment-modal [data-action=pay]");
  await page.locator("#walkin-payment-modal.open").waitFor({ state: "hidden" });
}

// The evening's sales through the till's screens; half of them offline.
export async function sellEvening(page: Page, evening: Evening): Promise<void> {
  await payTab(page, evening.tabs.dana, "5", "cash");
  await expectToast(page, "Payment recorded");
  await sellWalkIn(page, 2, "5");

  const restore = await cutService(page.context());
  await page.click('[data-action="toggle-mode"]');
  await payTab(page, evening.tabs.dana, "15", "card");
  await sellWalkIn(page, 1, "2.50");
  await restore();
  await replayQueue(page);
  const takings = await evening.business.api<{ total: number }>("GET", "/reports/takings");
  expect(takings.total).toBe(EVENING.total);
}
