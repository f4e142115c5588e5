// Taking orders off a tab: a bartender needs a supervisor's approval while
// the business asks for one, and the service checks the approval; an
// administrator is never asked.
import type { Browser, Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";

import { newBusiness, type TestBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";
import { expectToast } from "./floor";
import type { Account } from "./servers";
import { tabOnService, tabWithOrders } from "./tab-fixtures";

const SUPERVISOR_PASSWORD = "let-me-in";

interface LogEntry {
  action: string;
  entity_id: string;
  details: string;
}

const drinksOnTab = async (business: TestBusiness, tabId: string) =>
  (await tabOnService(business, tabId)).orders.map((entry) => entry.order.drink_name);

async function removalLogged(business: TestBusiness, orderId: string): Promise<LogEntry[]> {
  const log = await business.api<LogEntry[]>("GET", "/audit-logs");
  return log.filter((entry) => entry.entity_id === orderId);
}

async function orderIdOf(business: TestBusiness, tabId: string, drink: string) {
  const { orders } = await tabOnService(business, tabId);
  return orders.find((entry) => entry.order.drink_name === drink)!.order.id;
}

async function signedInTill(browser: () => Browser, account: Account): Promise<Page> {
  const page = await openApp(browser());
  await signIn(page, account);
  return page;
}

describe("removing orders", () => {
  const browser = useChromium();
  let business: TestBusiness;
  beforeAll(async () => {
    business = await newBusiness();
    await business.api("PUT", "/settings/supervisorPassword", { value: SUPERVISOR_PASSWORD });
    await business.api("PUT", "/settings/supervisorPasswordRequired", { value: "true" });
  });

  it("asks a bartender for the supervisor password until it is right", async () => {
    const tabId = await tabWithOrders(business, "Finn", [4, 6], ["Lager", "Stout"]);
    const lager = await orderIdOf(business, tabId, "Lager");
    const page = await signedInTill(browser, await business.addUser("bartender"));
    await page.click(`#tab-list .tab-item[data-tab-id="${tabId}"] .tab-name`);
    await page.click(`#tab-list .tab-order-remove[data-order-id="${lager}"]`);

    const modal = page.locator("#supervisor-password-modal.open");
    await modal.waitFor();
    await page.fill("#supervisor-password-input", "wrong guess");
    await page.click("#supervisor-verify-btn");
    await expect
      .poll(() => page.locator("#supervisor-password-error:visible").textContent())
      .toBe("Incorrect password");
    expect(await page.inputValue("#supervisor-password-input")).toBe("");
    expect(await drinksOnTab(business, tabId)).toEqual(["Lager", "Stout"]);

    await page.fill("#supervisor-password-input", SUPERVISOR_PASSWORD);
    await page.press("#supervisor-password-input", "Enter");
    await expectToast(page, "Item removed");
    expect(await modal.count()).toBe(0);
    expect(await drinksOnTab(business, tabId)).toEqual(["Stout"]);
    // Removed from the panel without the details ever drawn: the entry
    // names the order.
    await expect
      .poll(() => removalLogged(business, lager))
      .toEqual([
        expect.objectContaining({ action: `Removed order: ${lager}`, details: "Unknown" }),
      ]);
  });

  it("lets an administrator remove at once, from the details modal", async () => {
    const tabId = await tabWithOrders(business, "Gus", [4, 6], ["Lager", "Stout"]);
    const [lager, stout] = [
      await orderIdOf(business, tabId, "Lager"),
      await orderIdOf(business, tabId, "Stout"),
    ];
    const page = await signedInTill(browser, business.admin);
    await page.click(`#tab-list .status-badge[data-tab-id="${tabId}"]`);
    const details = page.locator("#tab-details-modal.open");
    await details.waitFor();

    await details.locator(`[data-action=qty-up][data-order-id="${stout}"]`).click();
    await expectToast(page, "Added another Stout");
    await expect.poll(() => details.locator(".details-order").count()).toBe(3);

    await details.locator(`[data-action=qty-down][data-order-id="${lager}"]`).click();
    await expectToast(page, "Item removed");
    expect(await page.locator("#supervisor-password-modal.open").count()).toBe(0);
    await expect.poll(() => details.locator(".details-order").count()).toBe(2);
    expect(await drinksOnTab(business, tabId)).toEqual(["Stout", "Stout"]);
    expect(await details.locator("#details-balance").textContent()).toBe("-$12.00");
    await expect
      .poll(() => removalLogged(business, lager))
      .toEqual([expect.objectContaining({ action: "Removed order: Lager", details: "Lager" })]);
  });
});
