import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { demoBusiness, newBusiness, unique } from "./accounts";
import { openApp, signIn, toastText } from "./app-page";
import { useChromium } from "./browser";

function barEntries(page: Page): Promise<string[]> {
  return page.locator("#bar-selector-list .bar-option").allTextContents();
}

// The query of every drinks and tabs list request the page sends from now on.
function listQueries(page: Page): string[] {
  const queries: string[] = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname === "/drinks" || url.pathname === "/tabs") queries.push(url.search);
  });
  return queries;
}

describe("the bar selector", () => {
  const browser = useChromium();

  it("offers a demo business its default and main bars, then its own", async () => {
    const demo = await demoBusiness();
    const bar = await demo.addBar(unique("Terrace"));
    const page = await openApp(browser());
    await signIn(page, demo.admin);
    await expect.poll(() => barEntries(page)).toContain(`🍻 ${bar.name}`);
    const entries = await barEntries(page);
    expect(entries[0]).toMatch(/^🍻 /);
    expect(entries[1]).toBe("🍺 Main Bar");
    expect(await page.locator("#bar-selector-list hr").count()).toBe(1);

    const queries = listQueries(page);
    await page.click("#bar-selector-btn");
    await page.click(`[data-bar-id="${bar.id}"]`);
    await expect.poll(() => queries.length).toBeGreaterThanOrEqual(2);
    expect(queries.every((query) => query.includes(`bar_id=${bar.id}`))).toBe(true);

    queries.length = 0;
    await page.click("#bar-selector-btn");
    await page.click('[data-bar-id="main"]');
    await expect.poll(() => queries.length).toBeGreaterThanOrEqual(2);
    expect(queries.some((query) => query.includes("bar_id"))).toBe(false);
    expect(await page.locator("#bar-selector-label").textContent()).toBe("Main Bar");
  });

  it("offers a business without bars its main bar, and one with bars only its own", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await signIn(page, business.admin);
    await expect.poll(() => barEntries(page)).toEqual(["🍻 Main Bar"]);

    const [first, second] = [
      await business.addBar("Upstairs"),
      await business.addBar("Downstairs"),
    ];
    await page.reload();
    await expect.poll(() => barEntries(page)).toEqual(["🍻 Upstairs", "🍻 Downstairs"]);
    await page.click("#bar-selector-btn");
    await page.click(`[data-bar-id="${second.id}"]`);
    await expect.poll(() => toastText(page)).toBe("Switched to Downstairs");
    expect(await page.evaluate(() => localStorage.getItem("zovavav_current_bar"))).toBe(second.id);
    expect(first.id).not.toBe(second.id);
  });
});

describe("the settings page", () => {
  const browser = useChromium();

  it("saves a change on the service and shows it after the next sign-in", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await signIn(page, business.admin);
    await page.click('.nav-item[data-page="settings"]');
    await page.selectOption("#currency-select", "MWK");
    await expect.poll(() => toastText(page)).toBe("Currency set to Malawian Kwacha");
    await expect
      .poll(
        async () =>
          (await business.settings()).find((setting) => setting.key === "currency")?.value,
      )
      .toBe("MWK");

    await page.fill("#business-businessName", "Lakeside Lounge");
    await page.locator("#business-businessName").dispatchEvent("change");
    await expect.poll(() => page.locator("#app-title").textContent()).toBe("Lakeside Lounge");

    await page.click("#logout-btn");
    await signIn(page, business.admin);
    // The page may open before the settings arrive; it is drawn again then.
    await page.click('.nav-item[data-page="settings"]');
    await expect.poll(() => page.locator("#currency-select").inputValue()).toBe("MWK");
  });

  it("never shows the supervisor password, only whether one is set", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await signIn(page, business.admin);
    await page.click('.nav-item[data-page="settings"]');
    await page.locator(".switch:has(#supervisor-toggle)").click();
    await page.fill("#supervisor-password", "s3cret-approval");
    await page.locator("#supervisor-password").dispatchEvent("change");
    await expect.poll(() => toastText(page)).toBe("Supervisor password updated");
    const stored = await business.settings();
    expect(JSON.stringify(stored)).not.toContain("s3cret-approval");
    expect(stored).toContainEqual({ key: "supervisorPasswordSet", value: "true" });
    expect(await page.locator("#supervisor-password").inputValue()).toBe("");
    expect(await page.content()).not.toContain("s3cret-approval");
  });
});
