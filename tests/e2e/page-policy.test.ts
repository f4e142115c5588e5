// Every page works under the site server's Content-Security-Policy: nothing it
// needs (its inline script, styles, fonts, images, the service) is refused,
// and it may not be framed by another site.
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";

import { signIn } from "./app-page";
import { useChromium } from "./browser";

describe("the pages under their security policy", () => {
  const browser = useChromium();

  // Opens `path`, noting every refusal the policy causes.
  async function openWatched(path: string): Promise<{ page: Page; refusals: string[] }> {
    const page = await (await browser().newContext()).newPage();
    const refusals: string[] = [];
    page.on("console", (message) => {
      if (message.text().includes("Content Security Policy")) refusals.push(message.text());
    });
    const answer = await page.goto(inject("siteUrl") + path, { waitUntil: "networkidle" });
    const policy = answer?.headers()["content-security-policy"] ?? "";
    expect(policy).toContain("frame-ancestors 'none'");
    expect(policy).not.toMatch(/script-src[^;]*'unsafe-inline'/);
    return { page, refusals };
  }

  it.each(["/", "/admin", "/privacy", "/terms", "/support", "/contact"])(
    "%s runs with nothing refused",
    async (path) => {
      const { page, refusals } = await openWatched(path);
      expect(await page.locator("body").isVisible()).toBe(true);
      expect(refusals).toEqual([]);
    },
  );

  it("the POS page signs in, draws its frame and talks to the service with nothing refused", async () => {
    const { page, refusals } = await openWatched("/app");
    // The live stream never ends, so the page is never idle: wait for the
    // calls that sign-in makes instead (a refused call never answers).
    const answered = ["/settings", "/drinks", "/events"].map((path) =>
      page.waitForResponse((answer) => new URL(answer.url()).pathname.endsWith(path)),
    );
    await signIn(page, inject("demoAdmin"));
    for (const answer of await Promise.all(answered)) expect(answer.ok()).toBe(true);
    expect(refusals).toEqual([]);
  });
});
