// Opening the POS page in a fresh browser context and signing in through it.
import type { Browser, Page } from "playwright-core";
import { expect, inject } from "vitest";

import type { Account } from "./servers";

// Where a page served from this machine sends its requests.
const PAGE_SERVICE_URL = "http://localhost:3000";

export async function openApp(browser: Browser): Promise<Page> {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${inject("siteUrl")}/app`);
  return page;
}

// The page as served, talking to another service than the one on the port
// it uses from localhost: its requests there are sent on to `serviceUrl`.
export async function openAppOn(browser: Browser, serviceUrl: string): Promise<Page> {
  const context = await browser.newContext();
  await context.route(`${PAGE_SERVICE_URL}/**`, (route) =>
    route.continue({ url: serviceUrl + route.request().url().slice(PAGE_SERVICE_URL.length) }),
  );
  const page = await context.newPage();
  await page.goto(`${inject("siteUrl")}/app`);
  return page;
}

export async function signIn(page: Page, account: Account): Promise<void> {
  await page.fill("#login-username", account.username);
  await page.fill("#login-password", account.password);
  await page.click("#login-form button[type=submit]");
  // A refused sign-in fails here with the page's own message.
  await expect
    .poll(async () =>
      (await page.locator("#app").isVisible())
        ? "signed in"
        : await page.locator("#login-message").textContent(),
    )
    .toBe("signed in");
}

export function visibleNavItems(page: Page): Promise<string[]> {
  return page
    .locator(".nav-item:visible")
    .evaluateAll((items) => items.map((item) => (item as HTMLElement).dataset.page ?? ""));
}

export function toastText(page: Page): Promise<string | null> {
  return page.locator(".toast .toast-message").last().textContent();
}
