import { describe, expect, inject, it } from "vitest";

import { openApp, signIn, toastText } from "./app-page";
import { useChromium } from "./browser";

describe("signing in and out", () => {
  const browser = useChromium();

  it("shows the service's message for a wrong password", async () => {
    const page = await openApp(browser());
    await page.fill("#login-username", inject("demoAdmin").username);
    await page.fill("#login-password", "not the password");
    await page.click("#login-form button[type=submit]");
    await expect
      .poll(() => page.locator("#login-message").textContent())
      .toBe("Invalid user name or password");
    expect(await page.locator("#app").isVisible()).toBe(false);
  });

  it("enters the frame with a welcome, and a reload signs in without the sign-in request", async () => {
    const page = await openApp(browser());
    await signIn(page, inject("demoAdmin"));
    expect(await toastText(page)).toBe("Welcome back, Demo Admin!");
    expect(await page.locator("#user-role").textContent()).toBe("Administrator");

    const paths: string[] = [];
    page.on("request", (request) => paths.push(new URL(request.url()).pathname));
    await page.reload();
    await expect.poll(() => page.locator("#app").isVisible()).toBe(true);
    expect(paths).not.toContain("/auth/login");
  });

  it("refreshes an expiring token before anything else at start", async () => {
    const page = await openApp(browser());
    await signIn(page, inject("demoAdmin"));
    await page.evaluate(
      () =>
        new Promise<void>((done) => {
          const open = indexedDB.open("TaproBarDB");
          open.onsuccess = () => {
            const tx = open.result.transaction("auth", "readwrite");
            tx.objectStore("auth").put({
              key: "token_expiry",
              value: Date.now() + 60_000,
              type: "meta",
            });
            tx.oncomplete = () => done();
          };
        }),
    );
    const service = new URL(inject("serviceUrl")).port;
    const paths: string[] = [];
    // Only the reloaded page's requests count, not the last ones of the page
    // it replaces.
    let reloaded = false;
    page.on("framenavigated", (frame) => {
      if (frame === page.mainFrame()) reloaded = true;
    });
    page.on("request", (request) => {
      const url = new URL(request.url());
      if (reloaded && (url.port === "3000" || url.port === service)) paths.push(url.pathname);
    });
    await page.reload();
    await expect.poll(() => page.locator("#app").isVisible()).toBe(true);
    await expect.poll(() => paths.length).toBeGreaterThan(1);
    expect(paths[0]).toBe("/auth/refresh");
  });

  it("signs out, clearing the stored tokens and Web Storage but keeping the device key", async () => {
    const page = await openApp(browser());
    await signIn(page, inject("demoAdmin"));
    await page.click("#logout-btn");
    await expect.poll(() => page.locator("#login-screen").isVisible()).toBe(true);
    expect(await page.evaluate(() => localStorage.length)).toBe(0);
    const storedIn = (store: string) =>
      page.evaluate(
        (name) =>
          new Promise<number>((done) => {
            const open = indexedDB.open("TaproBarDB");
            open.onsuccess = () => {
              const count = open.result.transaction(name).objectStore(name).count();
              count.onsuccess = () => done(count.result);
            };
          }),
        store,
      );
    expect(await storedIn("auth")).toBe(0);
    // The device key names the till, not the sign-in.
    expect(await storedIn("deviceKeys")).toBe(1);
    await page.reload();
    expect(await page.locator("#login-screen").isVisible()).toBe(true);
  });

  it("loads only the font faces and images the page shows", async () => {
    const page = await openApp(browser());
    const loaded: Array<{ path: string; type: string }> = [];
    page.on("response", (response) => {
      const path = new URL(response.url()).pathname;
      loaded.push({ path, type: response.headers()["content-type"] ?? "" });
    });
    await page.reload();
    await signIn(page, inject("demoAdmin"));
    await page.evaluate(() => document.fonts.ready);
    const fonts = loaded.filter(({ path }) => path.includes("/fonts/"));
    expect(fonts.length).toBeGreaterThan(0);
    expect(fonts.filter(({ path }) => path.includes("latin-ext"))).toEqual([]);
    // An image the site does not hold would come back as the HTML page.
    const images = loaded.filter(({ path }) => /\.(png|webp|svg|ico|jpg)$/.test(path));
    expect(images.map(({ path }) => path)).toContain("/screenshots/sign-in-preview.jpg");
    expect(images.filter(({ type }) => !type.startsWith("image/"))).toEqual([]);
  });
});
