// The Activity page over a long log: the first page of entries is read and
// only the rows in sight are drawn; older entries come on demand, and the
// service's bar and date filters narrow what is read.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { newBusiness, type TestBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";

const ENTRIES = 620;

async function seedLog(business: TestBusiness, barId: string): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < ENTRIES) {
      const index = next++;
      await business.api("POST", "/audit-logs", {
        action: `Added order: Drink ${index}`,
        entity_type: "order",
        entity_id: "walk-in",
        details: `Drink ${index} - $2.50`,
        bar_id: index % 100 === 0 ? barId : null,
      });
    }
  };
  await Promise.all(Array.from({ length: 8 }, worker));
}

const footer = (page: Page) => page.locator("#activity-footer span").textContent();
const drawnRows = (page: Page) => page.locator("#activity-list .activity-item").count();

describe("the activity page", () => {
  const browser = useChromium();

  it("reads a page at a time, draws the rows in sight and filters on the service", async () => {
    const business = await newBusiness();
    const bar = await business.addBar("Rooftop");
    await seedLog(business, bar.id);
    const page = await openApp(browser());
    await signIn(page, business.admin);
    // The page writes its sign-in entry once its lists are in; the first
    // page of entries read before that would not hold it.
    await expect
      .poll(async () => JSON.stringify(await business.api("GET", "/audit-logs")))
      .toContain("Logged in as");
    await page.click('.nav-item[data-page="activity"]');

    await expect.poll(() => footer(page)).toBe("500 entries shown");
    expect(await drawnRows(page)).toBeLessThan(40);
    const first = page
      .locator("#activity-list .activity-item", { hasText: "Added order: Drink" })
      .first();
    expect(await first.locator(".activity-icon").textContent()).toBe("🍺");
    expect(await first.locator(".activity-meta").textContent()).toBe("order walk-in...");

    await page.click("#activity-footer [data-action=more]");
    // Every seeded entry and the sign-in of this page.
    await expect.poll(() => footer(page)).toBe(`${ENTRIES + 1} entries shown`);
    expect(await page.locator("#activity-footer [data-action=more]").count()).toBe(0);
    await page.locator("#activity-list").evaluate((list) => (list.scrollTop = list.scrollHeight));
    await expect
      .poll(() => page.locator("#activity-list .activity-item").last().textContent())
      .toMatch(/Logged in as Administrator|Added order: Drink/);
    expect(await drawnRows(page)).toBeLessThan(40);

    await page.selectOption("#activity-bar", bar.id);
    // Entries 0, 100, ... 600 were logged at the bar.
    await expect.poll(() => footer(page)).toBe("7 entries shown");
    const yesterday = new Date(Date.now() - 86_400_000).toISOString().slice(0, 10);
    await page.fill("#activity-until", yesterday);
    await page.locator("#activity-until").dispatchEvent("change");
    await expect
      .poll(() => page.locator("#activity-list").textContent())
      .toContain("No activity recorded yet");
  }, 90_000);
});
