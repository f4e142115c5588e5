import { describe, expect, inject, it } from "vitest";

import { useChromium } from "./browser";

describe("the POS page on the site server", () => {
  const browser = useChromium();

  it("opens at /app with its title on the sign-in screen", async () => {
    const page = await browser().newPage();
    const response = await page.goto(`${inject("siteUrl")}/app`);
    expect(response?.status()).toBe(200);
    expect(await page.title()).toBe("Tapro - Point of Sale System");
    await expect.poll(() => page.locator("#login-screen").isVisible()).toBe(true);
    expect(await page.locator("#app").isVisible()).toBe(false);
  });

  it("loads the bundled Inter face, not a remote one", async () => {
    const page = await browser().newPage();
    const remote: string[] = [];
    page.on("request", (request) => {
      const url = new URL(request.url());
      if (!["127.0.0.1", "localhost"].includes(url.hostname)) remote.push(request.url());
    });
    await page.goto(`${inject("siteUrl")}/app`);
    await page.evaluate(() => document.fonts.ready);
    const loadedInter = await page.evaluate(() =>
      [...document.fonts]
        .filter((face) => face.family.replace(/"/g, "") === "Inter" && face.status === "loaded")
        .map((face) => face.weight),
    );
    expect(loadedInter).toContain("700");
    expect(remote).toEqual([]);
  });
});
