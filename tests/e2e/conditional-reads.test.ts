// List reads ask the service whether their list changed: an unchanged one
// comes back as a 304 and the page shows the list it already had.
import type { Page, Response as PlaywrightResponse } from "playwright-core";
import { describe, expect, it } from "vitest";

import { newBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";

interface Read {
  status: number;
  ifNoneMatch: string | undefined;
}

const isDrinkRead = (response: PlaywrightResponse) =>
  response.request().method() === "GET" && new URL(response.url()).pathname === "/drinks";

const readOf = (response: PlaywrightResponse): Read => ({
  status: response.status(),
  ifNoneMatch: response.request().headers()["if-none-match"],
});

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
    const firstRead = page.waitForResponse(isDrinkRead);
    await signIn(page, business.admin);
    await page.locator(".product-card").first().waitFor();
    expect(readOf(await firstRead)).toEqual({ status: 200, ifNoneMatch: undefined });

    const nextRead = async () => {
      const [response] = await Promise.all([page.waitForResponse(isDrinkRead), reloadLists(page)]);
      return readOf(response);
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
  });
});
