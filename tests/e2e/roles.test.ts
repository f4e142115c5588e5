import { beforeAll, describe, expect, it } from "vitest";

import { newBusiness, type TestBusiness } from "./accounts";
import { openApp, signIn, visibleNavItems } from "./app-page";
import { useChromium } from "./browser";

const ALL = [
  "pos",
  "tabs",
  "customers",
  "drinks",
  "inventory",
  "warehouse",
  "reports",
  "activity",
  "settings",
];

describe("navigation by role", () => {
  const browser = useChromium();
  let business: TestBusiness;
  beforeAll(async () => {
    business = await newBusiness();
  });

  it.each([
    ["admin", ALL],
    ["supervisor", ["pos", "tabs", "drinks", "inventory", "warehouse", "reports"]],
    ["bartender", ["pos", "tabs"]],
    ["server", ["pos", "tabs"]],
  ])("%s sees exactly its items", async (role, items) => {
    const account = role === "admin" ? business.admin : await business.addUser(role);
    const page = await openApp(browser());
    await signIn(page, account);
    expect(await visibleNavItems(page)).toEqual(items);
    expect(await page.locator("#new-tab-btn").isVisible()).toBe(true);
  });

  it("shows an administrator everything again after a bartender in the same page", async () => {
    const page = await openApp(browser());
    await signIn(page, await business.addUser("bartender"));
    expect(await page.locator(".nav-section:visible .nav-label").allTextContents()).toEqual([
      "Operations",
    ]);
    await page.click("#logout-btn");
    await signIn(page, business.admin);
    expect(await visibleNavItems(page)).toEqual(ALL);
  });
});
