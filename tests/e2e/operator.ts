// The operator console in a fresh browser context, and the operator's API
// for setting up what a console test needs.
import type { Browser, Page } from "playwright-core";
import { expect, inject } from "vitest";

export async function operatorApi<T>(method: string, path: string, body?: unknown): Promise<T> {
  const base = inject("serviceUrl");
  const signIn = await fetch(`${base}/super-admin/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ username: "operator", password: inject("operatorPassword") }),
  });
  const { token } = (await signIn.json()) as { token: string };
  const response = await fetch(base + path, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path}: HTTP ${response.status}`);
  return (await response.json()) as T;
}

export async function openConsole(browser: Browser): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  // Confirmation questions are answered yes; a test that wants no says so.
  page.on("dialog", (dialog) => void dialog.accept());
  await page.goto(`${inject("siteUrl")}/admin`);
  return page;
}

export async function signInOperator(page: Page, password = inject("operatorPassword")) {
  await page.fill("#sign-in-username", "operator");
  await page.fill("#sign-in-password", password);
  await page.click("#sign-in-form button[type=submit]");
}

export async function signedInConsole(browser: Browser): Promise<Page> {
  const page = await openConsole(browser);
  await signInOperator(page);
  await expect.poll(() => page.locator("#dashboard-view").isVisible()).toBe(true);
  return page;
}

export function lastToast(page: Page) {
  return page.locator(".toast .toast-message").last().textContent();
}

export async function openSection(page: Page, label: string): Promise<void> {
  await page.locator(".nav-item", { hasText: label }).click();
}
