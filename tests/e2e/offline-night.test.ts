// A till that loses the service for a night and three days: every sale rung
// meanwhile reaches the service exactly once, in order, and the bartender is
// never signed out. The screens come later; the till is driven through its
// core, as the screens drive it.
import { randomUUID } from "node:crypto";

import type { BrowserContext, Page, Route } from "playwright-core";
import { describe, expect, inject, it } from "vitest";

import { newBusiness, type TestBusiness } from "./accounts";
import { signIn } from "./app-page";
import { useChromium } from "./browser";
import { core, cutService, isServiceRequest, queuedWrites, signedIn } from "./till";

interface Record {
  id: string;
  name?: string;
  stock?: number;
}
interface Tab {
  id: string;
  status: string;
  total_amount: number;
  paid_amount: number;
}
interface TabEntry {
  tab: Tab;
}
interface TabOrders {
  tab: Tab;
  orders: Array<{ order: { id: string; drink_id: string; quantity: number } }>;
}
interface Lists {
  customers: Record[];
  drinks: Record[];
  tabs: TabEntry[];
}

const DAY_MS = 24 * 60 * 60 * 1000;
const OFFLINE = { offline: true, queued: true };

async function openTill(context: BrowserContext): Promise<Page> {
  const page = await context.newPage();
  await page.goto(`${inject("siteUrl")}/app`);
  return page;
}

const lists = (page: Page) => core<Lists>(page, "lists");
const statusText = (page: Page) => page.locator("#connection-status").textContent();

function tabTotals(entries: TabEntry[]) {
  return Object.fromEntries(
    entries.map(({ tab }) => [tab.id, [tab.status, tab.total_amount, tab.paid_amount]]),
  );
}
const stocks = (drinks: Record[]) =>
  Object.fromEntries(drinks.map((drink) => [drink.id, drink.stock]));

async function seed(business: TestBusiness) {
  const customer = (name: string) => business.api<Record>("POST", "/customers", { name });
  const drink = (name: string, price: number, stock: number) =>
    business.api<Record>("POST", "/drinks", { name, price, stock, category: "Beer", icon: "🍺" });
  const [jane, joe] = [await customer("Jane"), await customer("Joe")];
  const [beer, soda, cider] = [
    await drink("Beer", 2.5, 100),
    await drink("Soda", 1.2, 50),
    await drink("Old Cider", 3, 10),
  ];
  const joeTab = (
    await business.api<{ tab: Tab }>("POST", `/customers/${joe.id}/open-tab`, {
      customer_id: joe.id,
    })
  ).tab;
  return { jane, joe, beer, soda, cider, joeTab };
}

// The service comes back, but the network flaps three times while the
// queue replays: a write lost on the way, a write whose answer is lost (its
// second attempt carries a fresh idempotency key, as after the key's 24
// hours, so only its client-made id keeps it single), and a moment offline.
async function flappingReturn(context: BrowserContext, page: Page) {
  let writes = 0;
  const seenIds = new Set<string>();
  const sent: string[] = [];
  await context.route(isServiceRequest, async (route: Route) => {
    const request = route.request();
    const path = new URL(request.url()).pathname;
    const isReplay =
      request.method() !== "GET" && !path.startsWith("/auth/") && path !== "/audit-logs";
    if (!isReplay) return route.continue();
    const id = (request.postDataJSON() as { id?: string } | null)?.id;
    const headers = request.headers();
    if (id && seenIds.has(id)) headers["idempotency-key"] = randomUUID();
    if (id) seenIds.add(id);
    writes += 1;
    sent.push(`${request.method()} ${path}`);
    if (writes === 2) return route.abort("internetdisconnected");
    if (writes === 5) {
      await route.fetch({ headers });
      return route.abort("connectionreset");
    }
    if (writes === 8) {
      await context.setOffline(true);
      await route.abort("internetdisconnected");
      await page.waitForTimeout(500);
      return context.setOffline(false);
    }
    return route.continue({ headers });
  });
  return sent;
}

describe("a till cut off from the service", () => {
  const browser = useChromium();

  it("keeps a night of sales through three days, a reload and a flapping return, each applied once and in order", async () => {
    const business = await newBusiness();
    const bartender = await business.addUser("bartender");
    const { jane, beer, soda, cider, joeTab } = await seed(business);

    const context = await browser().newContext();
    await context.clock.install();
    const page = await openTill(context);
    await signIn(page, bartender);
    await expect.poll(async () => (await lists(page)).drinks.length).toBe(3);
    const ring = async (name: string, ...args: unknown[]) =>
      expect(await core(page, name, ...args)).toEqual(OFFLINE);

    // The internet goes; the browser still says online.
    await cutService(context);
    const janeTab = randomUUID();
    await ring("createTab", { customer_id: jane.id, id: janeTab });
    await ring("addOrder", janeTab, { drink_id: beer.id, quantity: 2 });
    await ring("addOrder", joeTab.id, { drink_id: soda.id, quantity: 1 });
    await ring("recordPayment", { tab_id: janeTab, amount: 2, payment_method: "cash" });
    await ring("recordWalkInLine", {
      drink_id: soda.id,
      quantity: 2,
      tab_id: `walk-in-${randomUUID()}`,
      unit_price: 1.2,
      payment_method: "card",
    });
    await ring("updateDrinkStock", soda.id, { stock: 47, expected_stock: 49 });
    await ring("addOrder", janeTab, { drink_id: cider.id, quantity: 1 });
    // Meanwhile the manager deletes that drink from the catalogue.
    await business.api("DELETE", `/drinks/${cider.id}`);

    await core(page, "loadAllData");
    let shown = await lists(page);
    expect(tabTotals(shown.tabs)[janeTab]).toEqual(["open", 8, 2]);
    expect(tabTotals(shown.tabs)[joeTab.id]).toEqual(["open", 1.2, 0]);
    expect(stocks(shown.drinks)).toMatchObject({ [beer.id]: 98, [soda.id]: 47, [cider.id]: 9 });
    expect(await statusText(page)).toMatch(/^Offline — data from \d\d:\d\d · 7 writes waiting/);
    // The tab opened offline answers with its lines, before the service knows it.
    const janeOrders = await core<TabOrders>(page, "fetchTabOrders", janeTab);
    expect(janeOrders.orders.map(({ order }) => [order.drink_id, order.quantity])).toEqual([
      [beer.id, 2],
      [cider.id, 1],
    ]);
    expect([janeOrders.tab.total_amount, janeOrders.tab.paid_amount]).toEqual([8, 2]);

    // Then the browser loses its link too.
    await context.setOffline(true);
    const table = randomUUID();
    const tableTab = randomUUID();
    await ring("addOrder", janeTab, { drink_id: beer.id, quantity: 1 });
    await ring("addOrder", joeTab.id, { drink_id: beer.id, quantity: 3 });
    await ring("createCustomer", { id: table, name: "Table 7" });
    await ring("createTab", { customer_id: table, id: tableTab });
    await ring("addOrder", tableTab, { drink_id: soda.id, quantity: 4 });
    await ring("addOrder", tableTab, { drink_id: beer.id, quantity: 1 });
    await ring("recordPayment", { tab_id: tableTab, amount: 7.3, payment_method: "airtel_money" });

    // Three days pass: the access token's expiry with them.
    await context.clock.fastForward(3 * DAY_MS);
    await ring("addOrder", janeTab, { drink_id: soda.id, quantity: 1 });
    expect(await signedIn(page)).toBe(true);

    // A reload while the service is still away: the page itself loads.
    await context.setOffline(false);
    await page.reload();
    await expect.poll(() => signedIn(page)).toBe(true);
    await expect.poll(async () => (await lists(page)).drinks.length).toBe(3);
    await ring("recordWalkInLine", {
      drink_id: beer.id,
      quantity: 1,
      tab_id: `walk-in-${randomUUID()}`,
      unit_price: 2.5,
      payment_method: "cash",
    });
    await ring("updateDrinkStock", beer.id, { stock: 92, expected_stock: 93 });
    await ring("recordPayment", { tab_id: joeTab.id, amount: 5, payment_method: "card" });
    await core(page, "loadAllData");
    shown = await lists(page);
    expect(tabTotals(shown.tabs)).toMatchObject({
      [janeTab]: ["open", 11.7, 2],
      [joeTab.id]: ["open", 8.7, 5],
      [tableTab]: ["paid", 7.3, 7.3],
    });
    expect(shown.customers.map((customer) => customer.name)).toContain("Table 7");
    expect(stocks(shown.drinks)).toMatchObject({ [beer.id]: 92, [soda.id]: 42 });
    expect(await statusText(page)).toMatch(/^Offline — data from \d\d:\d\d · 18 writes waiting/);
    const queued = await queuedWrites(page);
    expect(queued).toHaveLength(18);

    // The service comes back with a flapping network.
    await context.unrouteAll();
    const sent = await flappingReturn(context, page);
    await context.clock.runFor(60_000);
    await expect
      .poll(async () => (await queuedWrites(page)).filter((entry) => !entry.failed).length, {
        timeout: 60_000,
      })
      .toBe(0);
    expect(sent.length).toBeGreaterThan(18);
    expect(await signedIn(page)).toBe(true);

    // The sale of the deleted drink is refused and kept for a decision.
    const [refused] = await queuedWrites(page);
    expect(refused).toMatchObject({
      failed: true,
      description: "Add 1 × Old Cider to the tab of Jane",
      lastError: "Field drink_id names no drink of this business",
    });
    await expect
      .poll(() => page.locator("#unsynced-banner:visible").textContent())
      .toBe("⚠ 1 write could not be synced");

    // On the service: every write once, in the order rung.
    const orderIds = (tabId: string) =>
      queued
        .filter((entry) => entry.path === `/tabs/${tabId}/orders` && entry !== refused)
        .map((entry) => entry.data.id);
    for (const tabId of [janeTab, joeTab.id, tableTab]) {
      const answer = await business.api<TabOrders>("GET", `/tabs/${tabId}/orders`);
      expect(answer.orders.map(({ order }) => order.id)).toEqual(
        orderIds(tabId).filter((id) => id !== refused.data.id),
      );
    }
    const serviceTabs = await business.api<TabEntry[]>("GET", "/tabs");
    expect(tabTotals(serviceTabs)).toMatchObject({
      [janeTab]: ["open", 8.7, 2],
      [joeTab.id]: ["open", 8.7, 5],
      [tableTab]: ["paid", 7.3, 7.3],
    });
    const serviceDrinks = await business.api<Record[]>("GET", "/drinks");
    expect(stocks(serviceDrinks)).toEqual({ [beer.id]: 92, [soda.id]: 42 });
    const topDrinks = await business.api<Array<{ drink_name: string; order_count: number }>>(
      "GET",
      "/reports/top-drinks",
    );
    expect(Object.fromEntries(topDrinks.map((row) => [row.drink_name, row.order_count]))).toEqual({
      Beer: 5,
      Soda: 4,
    });
    const customers = await business.api<Record[]>("GET", "/customers");
    expect(customers.filter((customer) => customer.name === "Table 7")).toHaveLength(1);

    // And the till's lists are the service's.
    await core(page, "loadAllData");
    shown = await lists(page);
    expect(tabTotals(shown.tabs)).toEqual(tabTotals(serviceTabs));
    expect(stocks(shown.drinks)).toEqual(stocks(serviceDrinks));
    expect(shown.customers.map((customer) => customer.id).sort()).toEqual(
      customers.map((customer) => customer.id).sort(),
    );
    expect(await statusText(page)).toBe("");

    // An administrator on the same till sees the refused write and discards it.
    await page.click("#logout-btn");
    await signIn(page, business.admin);
    await page.click("#unsynced-banner");
    const row = page.locator(".unsynced-entry");
    expect(await row.locator(".unsynced-what").textContent()).toBe(
      "Add 1 × Old Cider to the tab of Jane",
    );
    expect(await row.locator(".unsynced-why").textContent()).toBe(
      "Field drink_id names no drink of this business",
    );
    page.once("dialog", (dialog) => void dialog.accept());
    await row.locator("[data-action=discard]").click();
    await expect.poll(() => page.locator("#unsynced-banner").isHidden()).toBe(true);
    expect(await queuedWrites(page)).toEqual([]);
    await context.close();
  }, 180_000);
});
