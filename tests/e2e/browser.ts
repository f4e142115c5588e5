// Debian's Chromium driven by playwright-core, with the page's requests for
// the local service sent to the service these tests started.
import { chromium, type Browser, type BrowserContext } from "playwright-core";
import { inject } from "vitest";

const LOCAL_SERVICE = "http://localhost:3000";

export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

export async function newTestContext(browser: Browser): Promise<BrowserContext> {
  const context = await browser.newContext();
  const serviceUrl = inject("serviceUrl");
  await context.route(`${LOCAL_SERVICE}/**`, (route) =>
    route.continue({ url: serviceUrl + route.request().url().slice(LOCAL_SERVICE.length) }),
  );
  return context;
}
