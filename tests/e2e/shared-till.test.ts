// One till, two businesses: each sees only its own data, also from the
// till's copies while the service is away, and writes queued by one wait
// for a user of that business, across sign-outs.
import { describe, expect, it } from "vitest";

import { newBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";
import { core, cutService, queuedWrites, signedIn } from "./till";

interface Named {
  id: string;
  name?: string;
}

const cacheKeys = (page: import("playwright-core").Page) =>
  page.evaluate(
    () =>
      new Promise<string[]>((resolve, reject) => {
        const opening = indexedDB.open("TaproBarDB");
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const keys = opening.result.transaction("cache").objectStore("cache").getAllKeys();
          keys.onsuccess = () => resolve(keys.result.map(String));
          keys.onerror = () => reject(keys.error);
        };
      }),
  );

describe("a till shared by two businesses", () => {
  const browser = useChromium();

  it("shows each only its own data and keeps the other's queued writes for it", async () => {
    const [first, second] = [await newBusiness(), await newBusiness()];
    const guest = await first.api<Named>("POST", "/customers", { name: "First's guest" });
    await first.api("POST", "/drinks", { name: "First's ale", price: 4, stock: 5 });
    await second.api("POST", "/customers", { name: "Second's guest" });
    const page = await openApp(browser());

    await signIn(page, first.admin);
    await expect
      .poll(async () => (await core<{ drinks: Named[] }>(page, "lists")).drinks)
      .toHaveLength(1);
    // A sale rung while the service is away, then the first business signs
    // out before the service is back (once it is back, a till still signed in
    // sends the sale at once, which is right but not what is tested here).
    const restore = await cutService(page.context());
    expect(await core(page, "createTab", { customer_id: guest.id })).toMatchObject({
      queued: true,
    });
    await page.click("#logout-btn");
    await expect.poll(() => signedIn(page)).toBe(false);
    await restore();
    expect(await queuedWrites(page)).toHaveLength(1);

    await signIn(page, second.admin);
    const names = async () => {
      const lists = await core<{ customers: Named[]; drinks: Named[]; tabs: unknown[] }>(
        page,
        "lists",
      );
      return [...lists.customers, ...lists.drinks].map((record) => record.name);
    };
    await expect.poll(names).toEqual(["Second's guest"]);
    expect((await core<{ tabs: unknown[] }>(page, "lists")).tabs).toEqual([]);
    // The first business's write is neither sent nor dropped.
    expect(await queuedWrites(page)).toHaveLength(1);
    expect(await first.api<unknown[]>("GET", "/tabs")).toEqual([]);

    // Offline after a reload, the till shows the second business's copies only.
    await cutService(page.context());
    await page.reload();
    await expect.poll(() => signedIn(page)).toBe(true);
    await expect.poll(names).toEqual(["Second's guest"]);
    const secondId = (await core<{ business_id: string }>(page, "currentUser")).business_id;
    const keys = await cacheKeys(page);
    expect(keys.length).toBeGreaterThan(0);
    expect(keys.every((key) => key.startsWith(`${secondId} `))).toBe(true);

    // The first business signs in again: its write goes out, once.
    await page.context().unrouteAll();
    await page.click("#logout-btn");
    await signIn(page, first.admin);
    await expect.poll(() => queuedWrites(page)).toEqual([]);
    const tabs = await first.api<Array<{ tab: { customer_id: string } }>>("GET", "/tabs");
    expect(tabs.map((entry) => entry.tab.customer_id)).toEqual([guest.id]);
  });
});
