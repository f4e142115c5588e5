import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { newBusiness, unique, type TestBusiness } from "./accounts";
import { openApp, signIn, toastText } from "./app-page";
import { useChromium } from "./browser";
import { core, queuedWrites as queuedEntries } from "./till";

interface Customer {
  id: string;
  name: string;
}

// A write through the page's request path, as the screens send it.
function postFromPage(page: Page, path: string, body: object): Promise<unknown> {
  return core(page, "fetchAPI", path, { method: "POST", body: JSON.stringify(body) });
}

const queuedWrites = async (page: Page) => (await queuedEntries(page)).length;

async function customersNamed(business: TestBusiness, name: string): Promise<number> {
  const customers = await business.api<Customer[]>("GET", "/customers");
  return customers.filter((customer) => customer.name === name).length;
}

describe("writes made offline", () => {
  const browser = useChromium();

  it("are queued with a toast and reach the service once when the network returns", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await signIn(page, business.admin);
    const name = unique("Offline guest");

    await page.context().setOffline(true);
    expect(await postFromPage(page, "/customers", { name })).toEqual({
      offline: true,
      queued: true,
    });
    expect(await toastText(page)).toBe("Saved offline - will sync when connected");
    expect(await queuedWrites(page)).toBe(1);

    await page.context().setOffline(false);
    await expect.poll(() => queuedWrites(page)).toBe(0);
    expect(await customersNamed(business, name)).toBe(1);
  });

  it("reach the service once when the answer is lost and the network flaps mid-replay", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await signIn(page, business.admin);
    const name = unique("Flapping guest");
    await page.context().setOffline(true);
    await postFromPage(page, "/customers", { name });

    // The first replay reaches the service, but its answer never comes back,
    // and the network drops and returns while that request is in flight.
    const keys: string[] = [];
    let first = true;
    await page.context().route("**/customers", async (route) => {
      // The lists read afresh once the service answers are not the write.
      if (route.request().method() !== "POST") return route.continue();
      keys.push(route.request().headers()["idempotency-key"] ?? "");
      if (!first) return route.continue();
      first = false;
      await route.fetch();
      await page.context().setOffline(true);
      await page.context().setOffline(false);
      await route.abort("internetdisconnected");
    });
    await page.context().setOffline(false);

    await expect.poll(() => queuedWrites(page)).toBe(0);
    // Every attempt, however many the flaps cost, carries the first key.
    expect(keys.length).toBeGreaterThanOrEqual(2);
    expect(keys[0]).not.toBe("");
    expect(new Set(keys)).toEqual(new Set([keys[0]]));
    expect(await customersNamed(business, name)).toBe(1);
  });
});

describe("live updates", () => {
  const browser = useChromium();

  it("refresh the tab list when another terminal opens a tab", async () => {
    const business = await newBusiness();
    const customer = await business.api<Customer>("POST", "/customers", { name: "Jane" });
    const [watching, other] = [await openApp(browser()), await openApp(browser())];
    const streaming = watching.waitForResponse(
      (response) => new URL(response.url()).pathname === "/events",
    );
    await signIn(watching, business.admin);
    await streaming;
    await signIn(other, business.admin);

    const refreshed = watching.waitForResponse(
      async (response) =>
        new URL(response.url()).pathname === "/tabs" &&
        JSON.stringify(await response.json()).includes(customer.id),
    );
    await postFromPage(other, `/customers/${customer.id}/open-tab`, {
      customer_id: customer.id,
    });
    await refreshed;
  });
});
