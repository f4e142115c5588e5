// Sales that must neither vanish nor double: a walk-in sale retried after a
// part-failed attempt, a walk-in sale rung offline and replayed across a
// network flap, and two tills ringing up on one tab.
import type { Route } from "playwright-core";
import { describe, expect, it } from "vitest";

import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";
import {
  expectToast,
  openFloor,
  panelOrders,
  payWalkIn,
  seedFloor,
  sellByClick,
  soldOf,
  stockOf,
  walkInCart,
} from "./floor";
import { cutService, isServiceRequest, loseFirstAnswer, queuedWrites, replayQueue } from "./till";

const CATALOGUE = [
  { name: "Lager", price: 3.5, stock: 10 },
  { name: "Cola", price: 1.25, stock: 20 },
];

describe("sales that neither vanish nor double", () => {
  const browser = useChromium();

  it("records only the missing writes when a part-failed walk-in sale is paid again", async () => {
    const floor = await seedFloor(CATALOGUE, []);
    const page = await openFloor(browser(), floor.bartender);
    const colaStock = `/drinks/${floor.drinks.Cola.id}/stock`;
    const sent: string[] = [];
    let refuseOnce = true;
    await page.context().route(isServiceRequest, async (route: Route) => {
      const request = route.request();
      const path = new URL(request.url()).pathname;
      if (request.method() !== "GET") sent.push(`${request.method()} ${path}`);
      if (refuseOnce && path === colaStock) {
        refuseOnce = false;
        return route.fulfill({ status: 500, body: '{"message":"disk full"}' });
      }
      return route.continue();
    });

    await walkInCart(page, ["Lager", "Lager", "Cola"]);
    await payWalkIn(page, "8.25");
    await expectToast(page, "Payment failed");
    expect(await page.locator(".cart-line").count()).toBe(2);
    await page.click("#walkin-payment-modal [data-action=pay]");
    await expectToast(page, "Payment processed - Walk-in sale complete!");

    const writes = sent.filter((line) => !line.includes("/audit-logs"));
    expect(writes.filter((line) => line === "POST /orders")).toHaveLength(2);
    expect(writes.filter((line) => line.endsWith(colaStock))).toHaveLength(2);
    expect([await stockOf(floor, "Lager"), await soldOf(floor, "Lager")]).toEqual([8, 2]);
    expect([await stockOf(floor, "Cola"), await soldOf(floor, "Cola")]).toEqual([19, 1]);
  });

  it("replays a walk-in sale rung offline exactly once across a network flap", async () => {
    const floor = await seedFloor(CATALOGUE, []);
    const page = await openFloor(browser(), floor.bartender);
    const restore = await cutService(page.context());
    await walkInCart(page, ["Cola", "Cola", "Lager"]);
    await payWalkIn(page, "10");
    await expectToast(page, "Payment processed - Walk-in sale complete!");
    expect(await queuedWrites(page)).toHaveLength(4);
    await restore();

    // The service takes the first replayed write, but its answer is lost.
    const flapped = await loseFirstAnswer(page.context(), (request) => request.method() === "POST");
    await replayQueue(page);

    expect(flapped()).toBe(true);
    expect([await stockOf(floor, "Cola"), await soldOf(floor, "Cola")]).toEqual([18, 2]);
    expect([await stockOf(floor, "Lager"), await soldOf(floor, "Lager")]).toEqual([9, 1]);
  });

  it("shows each till the orders the other rings up on a shared tab", async () => {
    const floor = await seedFloor(CATALOGUE, ["Dana"]);
    await floor.business.api("POST", `/customers/${floor.customers.Dana.id}/open-tab`, {
      customer_id: floor.customers.Dana.id,
    });
    const [first, second] = [await openFloor(browser(), floor.bartender), await openApp(browser())];
    await signIn(second, floor.business.admin);
    for (const page of [first, second]) {
      await page.locator(".tab-item", { hasText: "Dana" }).click();
      await page.locator(".tab-item.active").waitFor();
    }

    await sellByClick(first, "Lager");
    await expect.poll(() => panelOrders(second)).toEqual(["Lager x1"]);
    await sellByClick(second, "Cola");
    await expect.poll(() => panelOrders(first)).toEqual(["Lager x1", "Cola x1"]);
  });
});
