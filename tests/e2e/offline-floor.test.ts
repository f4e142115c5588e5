// The night the internet goes, through the sales floor screens: a tab is
// opened, filled and part-paid while the service cannot be reached, and
// every write reaches the service exactly once when it answers again.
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
  soldOf,
  stockOf,
} from "./floor";
import { cutService, queuedWrites, replayQueue } from "./till";

describe("a night offline on the sales floor", () => {
  const browser = useChromium();

  it("opens, fills and part-pays a tab offline, then syncs it once", async () => {
    const floor = await seedFloor(
      [
        { name: "Stout", price: 4.2, stock: 12 },
        { name: "Tonic", price: 0.1, stock: 30 },
      ],
      ["Eve"],
    );
    const page = await openFloor(browser(), floor.bartender);
    const restore = await cutService(page.context());

    await openTabFor(page, "Eve");
    for (const drink of ["Stout", "Tonic", "Tonic", "Tonic"]) {
      await sellByClick(page, drink);
      await expectToast(page, `Added ${drink}`);
    }
    await expect.poll(() => panelOrders(page)).toHaveLength(4);
    // The tab's figures come from the waiting writes: 4.20 + 3 × 0.10.
    await page.click("#tab-list .tab-item.active .status-badge");
    await page.locator("#tab-details-modal.open").waitFor();
    await expect.poll(() => page.locator("#details-balance").textContent()).toBe("-$4.50");
    await page.click("#tab-details-modal [data-action=pay]");
    await expect.poll(() => page.inputValue("#payment-amount")).toBe("4.50");
    await page.fill("#payment-amount", "2.5");
    await page.click("#pay-btn");
    await page.locator("#payment-modal.open").waitFor({ state: "hidden" });
    expect(await queuedWrites(page)).toHaveLength(6);

    await restore();
    await replayQueue(page);

    const onService = await serviceTabOf(floor, "Eve");
    expect(onService.orders).toHaveLength(4);
    expect(onService.tab).toMatchObject({ status: "open", total_amount: 4.5, paid_amount: 2.5 });
    expect([await stockOf(floor, "Stout"), await soldOf(floor, "Stout")]).toEqual([11, 1]);
    expect([await stockOf(floor, "Tonic"), await soldOf(floor, "Tonic")]).toEqual([27, 3]);
  });
});
