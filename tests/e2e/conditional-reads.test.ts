// List reads ask the service whether their list changed: an unchanged one
// comes back as a 304 and the page shows the list it already had.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { newBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";

interface Read {
  status: number;
  ifNoneMatch: string | undefined;
}

// Every answer to GET /drinks from now on.
function drinkReads(page: Page): Read[] {
  const reads: Read[] = [];
  page.on("response", (response) => {
    const request = response.request();
    if (request.method() !== "GET" || new URL(response.url()).pathname !== "/drinks") return;
    reads.push({ status: response.status(), ifNoneMatch: request.headers()["if-none-match"] });
  });
  return reads;
}

const reloadLists = (page: Page) =>
  page.evaluate(() =>
    (window as unknown as { taproCore: { loadAllData(): Promise<void> } }).taproCore.loadAllData(),
  );

const drinkNames = (page: Page) =>
  page.evaluate(() =>
    (window as unknown as { taproCore: { lists(): { drinks: Array<{ name: string }> } } }).taproCore
      .lists()
      .drinks.map((drink) => drink.name),
  );

describe("conditional list reads", () => {
  const browser = useChromium();

  it("answers an unchanged list from the page's copy and a changed one afresh", async () => {
    const business = await newBusiness();
    await business.api("POST", "/drinks", {
      name: "Lager",
      price: 2.5,
      stock: 10,
      category: "Beer",
    });
    const page = await openApp(browser());
    const reads = drinkReads(page);
    await signIn(page, business.admin);
    await page.locator(".product-card").first().waitFor();
    expect(reads[0]).toEqual({ status: 200, ifNoneMatch: undefined });

    // The answer's event may reach the test just after the page has used it.
    const nextRead = async () => {
      const before = reads.length;
      await reloadLists(page);
      await expect.poll(() => reads.length).toBe(before + 1);
      return reads[before];
    };
    // The first load chooses the bar, whose id the later reads carry.
    await nextRead();
    const unchanged = await nextRead();
    expect(unchanged.status).toBe(304);
    expect(unchanged.ifNoneMatch).toMatch(/^".+"$/);
    expect(await drinkNames(page)).toEqual(["Lager"]);

    await business.api("POST", "/drinks", { name: "Stout", price: 3, stock: 10, category: "Beer" });
    expect(await nextRead()).toEqual({ status: 200, ifNoneMatch: unchanged.ifNoneMatch });
    expect((await drinkNames(page)).sort()).toEqual(["Lager", "Stout"]);
    await expect.poll(() => page.locator(".product-card").count()).toBe(2);
  });
});
