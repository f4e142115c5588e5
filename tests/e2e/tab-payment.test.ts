// Taking payment on a tab through the details and payment modals: part and
// then the rest, a split bill of three, a payment pressed twice, and one
// taken offline.
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";

import { newBusiness, type TestBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";
import { expectToast } from "./floor";
import { tabOnService, tabWithOrders } from "./tab-fixtures";
import { cutService, loseFirstAnswer, queuedWrites, replayQueue } from "./till";

// The service's answers to the payments the page sends.
function paymentsAnswered(page: Page): number[] {
  const statuses: number[] = [];
  page.on("response", (response) => {
    const request = response.request();
    if (request.method() === "POST" && new URL(request.url()).pathname.endsWith("/payments")) {
      statuses.push(response.status());
    }
  });
  return statuses;
}

async function openDetails(page: Page, tabId: string): Promise<void> {
  await page.click(`#tab-list .status-badge[data-tab-id="${tabId}"]`);
  await page.locator("#tab-details-modal.open").waitFor();
}

const text = (page: Page, selector: string) => page.locator(selector).textContent();

describe("taking payment", () => {
  const browser = useChromium();
  let business: TestBusiness;
  beforeAll(async () => {
    business = await newBusiness();
  });

  it("takes part of the balance, once however often Pay is pressed, then the rest", async () => {
    const tabId = await tabWithOrders(business, "Dana", [12, 8]);
    const page = await openApp(browser());
    const answered = paymentsAnswered(page);
    await signIn(page, business.admin);
    await openDetails(page, tabId);
    await page.click("#tab-details-modal [data-action=pay]");
    await page.locator("#payment-modal.open").waitFor();
    expect(await page.inputValue("#payment-amount")).toBe("20.00");
    expect(await text(page, "#payment-balance")).toBe("$20.00");

    await page.fill("#payment-amount", "5");
    // Two presses and an Enter before the service has answered the first.
    await page.evaluate(() => {
      const pay = document.getElementById("pay-btn")!;
      pay.click();
      pay.click();
      document
        .getElementById("payment-amount")!
        .dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    });
    await page.locator("#payment-modal.open").waitFor({ state: "hidden" });
    await expectToast(page, "Payment recorded");
    expect(answered).toEqual([201]);
    expect((await tabOnService(business, tabId)).tab).toMatchObject({
      status: "open",
      paid_amount: 5,
    });

    // The tab stays current: the details open on it again with the rest owed.
    await openDetails(page, tabId);
    expect(await text(page, "#details-balance")).toBe("-$15.00");
    await page.click("#tab-details-modal [data-action=pay]");
    await expect.poll(() => page.inputValue("#payment-amount")).toBe("15.00");
    expect(await text(page, "#payment-already-paid")).toBe("$5.00");
    await page.click("#pay-btn");
    await expectToast(page, "Tab closed!");
    expect(await page.locator("#tab-details-modal.open").count()).toBe(0);
    expect(await page.locator(`#tab-list [data-tab-id="${tabId}"]`).count()).toBe(0);
    expect((await tabOnService(business, tabId)).tab).toMatchObject({
      status: "paid",
      paid_amount: 20,
    });
  });

  it("splits a bill between three, one payment each", async () => {
    const tabId = await tabWithOrders(business, "Eli", [10, 10, 10]);
    const page = await openApp(browser());
    const answered = paymentsAnswered(page);
    await signIn(page, business.admin);
    await openDetails(page, tabId);
    await page.click("#tab-details-modal [data-action=split]");
    await page.click("#split-tab-modal [data-action=add-person]");
    const persons = page.locator("#split-tab-modal .split-person");
    for (const [index, [name, share]] of [
      ["Ann", "10"],
      ["", "12.5"],
      ["Cy", "7.5"],
    ].entries()) {
      await persons.nth(index).locator(".split-name").fill(name);
      await persons.nth(index).locator(".split-amount").fill(share);
    }
    expect(await text(page, "#split-check")).toBe("✅ Split is balanced. Remaining: $0.00");
    await page.dblclick("#split-confirm-btn");
    expect(await page.locator("#split-tab-modal").count()).toBe(0);

    for (const [title, amount] of [
      ["Payment 1 of 3 - Ann", "10.00"],
      ["Payment 2 of 3 - Person 2", "12.50"],
      ["Payment 3 of 3 - Cy", "7.50"],
    ]) {
      await expect.poll(() => text(page, "#payment-modal.open #payment-modal-title")).toBe(title);
      expect(await page.inputValue("#payment-amount")).toBe(amount);
      await page.click("#pay-btn");
      await page.locator("#payment-modal.open").waitFor({ state: "hidden" });
    }
    await expectToast(page, "Tab closed!");
    expect(answered).toEqual([201, 201, 201]);
    expect((await tabOnService(business, tabId)).tab).toMatchObject({
      status: "paid",
      paid_amount: 30,
    });
  });

  it("queues a payment taken offline and records it once when replayed", async () => {
    const tabId = await tabWithOrders(business, "Finn", [9]);
    const page = await openApp(browser());
    await signIn(page, business.admin);
    await openDetails(page, tabId);
    await page.click("#tab-details-modal [data-action=pay]");
    await expect.poll(() => page.inputValue("#payment-amount")).toBe("9.00");
    const restore = await cutService(page.context());
    await page.fill("#payment-amount", "4");
    await page.click("#pay-btn");
    await expectToast(page, "Payment processed");
    expect(await queuedWrites(page)).toEqual([
      expect.objectContaining({ path: "/payments", data: expect.objectContaining({ amount: 4 }) }),
    ]);
    await restore();

    // The service records the replayed payment, but its answer is lost.
    const flapped = await loseFirstAnswer(page.context(), (request) =>
      new URL(request.url()).pathname.endsWith("/payments"),
    );
    await replayQueue(page);
    expect(flapped()).toBe(true);
    expect((await tabOnService(business, tabId)).tab).toMatchObject({
      status: "open",
      paid_amount: 4,
    });
  });
});
