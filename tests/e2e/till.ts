// Driving a till's core from a browser test: its request functions and
// stores (`window.taproCore`), its offline queue, and cutting it off from
// the service while the page itself stays reachable.
import type { BrowserContext, Page, Request, Route } from "playwright-core";
import { expect } from "vitest";

// A page served from this machine calls the service on this port.
const SERVICE_PORT = "3000";

export const isServiceRequest = (url: URL) => url.port === SERVICE_PORT;

// Calls `window.taproCore[name](...args)` in the page and answers its result.
export function core<T = unknown>(page: Page, name: string, ...args: unknown[]): Promise<T> {
  return page.evaluate(
    ([name, args]) => {
      const handle = (
        window as unknown as { taproCore: Record<string, (...a: unknown[]) => unknown> }
      ).taproCore;
      return handle[name](...args) as Promise<T>;
    },
    [name, args] as const,
  ) as Promise<T>;
}

export interface QueuedWrite {
  id: string;
  path: string;
  method: string;
  data: Record<string, unknown>;
  attempts: number;
  failed?: boolean;
  description?: string;
  lastError?: string;
}

export const queuedWrites = (page: Page) => core<QueuedWrite[]>(page, "getSyncQueue");

// The internet is gone but the local link is up: the browser still says
// online, and every request to the service fails.
export async function cutService(context: BrowserContext): Promise<() => Promise<void>> {
  const refuse = (route: Route) => route.abort("connectionrefused");
  await context.route(isServiceRequest, refuse);
  return () => context.unroute(isServiceRequest, refuse);
}

// Whether the page shows the signed-in frame (and not the sign-in screen).
export function signedIn(page: Page): Promise<boolean> {
  return page.evaluate(
    () =>
      !document.getElementById("app")!.hidden &&
      document.getElementById("login-screen")!.hidden &&
      (window as unknown as { taproCore: { currentUser(): unknown } }).taproCore.currentUser() !==
        null,
  );
}

// The service takes the first write that `matches`, but its answer never
// reaches the till (the network drops mid-request). Answers whether that
// has happened yet.
export async function loseFirstAnswer(
  context: BrowserContext,
  matches: (request: Request) => boolean,
): Promise<() => boolean> {
  let lost = false;
  await context.route(isServiceRequest, async (route: Route) => {
    if (lost || !matches(route.request())) return route.continue();
    lost = true;
    await route.fetch();
    return route.abort("connectionreset");
  });
  return () => lost;
}

// Tells the till its link is back and waits until every queued write has
// reached the service.
export async function replayQueue(page: Page): Promise<void> {
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect.poll(() => queuedWrites(page), { timeout: 20_000 }).toHaveLength(0);
}
