// The camera scanner against a camera that shows a printed barcode: an
// unknown code is reported, a known one lands on the current tab (also in
// walk-in mode), and the barcode reader comes from the page's own folder,
// never from the internet.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";

import { newBusiness, unique } from "./accounts";
import { openApp, signIn, toastText } from "./app-page";
import { launchChromium } from "./browser";
import { barcodeCameraClip } from "./fake-camera";
import { core } from "./till";

interface Named {
  id: string;
  name?: string;
}

const CODE = unique("SCAN").toUpperCase();

const scannerOpen = (page: Page) =>
  page.locator("#scanner-modal").evaluate((modal) => modal.classList.contains("open"));
const scannerStatus = (page: Page) => page.locator("#scanner-status").textContent();

// Keeps the camera stream the scanner shows, to ask it later whether the
// camera was released.
const keepCameraStream = (page: Page) =>
  page.evaluate(() => {
    const video = document.getElementById("scanner-video") as HTMLVideoElement;
    (window as unknown as { keptStream: unknown }).keptStream = video.srcObject;
  });
const keptCameraTrackStates = (page: Page) =>
  page.evaluate(() =>
    (window as unknown as { keptStream: MediaStream }).keptStream
      .getTracks()
      .map((track) => track.readyState),
  );

describe("the camera scanner", () => {
  let folder: string;
  let browser: Browser;

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "tapro-camera-"));
    const painter = await launchChromium();
    const clip = await barcodeCameraClip(painter, CODE, folder).finally(() => painter.close());
    browser = await launchChromium([
      "--use-fake-device-for-media-stream",
      "--use-fake-ui-for-media-stream",
      `--use-file-for-fake-video-capture=${clip}`,
    ]);
  });

  afterAll(async () => {
    await browser?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  // The sign-ins' slow password checks and the reader's first load: a slow test.
  it(
    "reports an unknown code, then puts the drink with that code on the current tab",
    { timeout: 120_000 },
    async () => {
      // A business of its own: tabs opened in the shared demo business would
      // send live updates to the pages of other test files.
      const business = await newBusiness();
      const guest = await business.api<Named>("POST", "/customers", { name: unique("Guest") });
      const { tab } = await business.api<{ tab: Named }>(
        "POST",
        `/customers/${guest.id}/open-tab`,
        { customer_id: guest.id },
      );
      const page = await openApp(browser);
      const outside: string[] = [];
      page.on("request", (request) => {
        const host = new URL(request.url()).hostname;
        if (host !== "127.0.0.1" && host !== "localhost") outside.push(request.url());
      });
      const reader = page.waitForResponse(
        (response) => new URL(response.url()).pathname === "/app/zxing_reader.wasm",
      );
      await signIn(page, business.admin);
      const tabRow = page.locator(`#tab-list .tab-item[data-tab-id="${tab.id}"]`);
      await tabRow.click();
      await expect.poll(() => tabRow.getAttribute("class")).toContain("active");

      // No drink carries the code yet.
      await page.click("#main-content [data-action=scan]");
      await expect.poll(() => scannerStatus(page)).toBe(`Barcode: ${CODE} (Not found)`);
      expect((await reader).status()).toBe(200);
      expect(new URL((await reader).url()).origin).toBe(inject("siteUrl"));
      await keepCameraStream(page);
      await page.click("#scanner-modal [data-action=close]");
      expect(await scannerOpen(page)).toBe(false);
      expect(await keptCameraTrackStates(page)).toEqual(["ended"]);

      // With the drink known, a new opening handles the same code again; in
      // walk-in mode too it goes on the current tab, not into the cart.
      const name = unique("Scanned Lager");
      const drink = await business.api<Named>("POST", "/drinks", {
        name,
        price: 3.5,
        stock: 5,
        barcode: CODE,
      });
      await core(page, "loadAllData");
      await page.click("#main-content [data-action=toggle-mode]");
      await expect.poll(() => page.locator("#walkin-sidebar").isVisible()).toBe(true);
      await page.click("#main-content [data-action=scan]");
      await expect.poll(() => scannerStatus(page)).toBe(`Found: ${name}`);
      await expect.poll(() => toastText(page)).toBe(`${name} added`);
      await expect.poll(() => scannerOpen(page)).toBe(false);
      const answer = await business.api<{ orders: Array<{ order: { drink_id: string } }> }>(
        "GET",
        `/tabs/${tab.id}/orders`,
      );
      expect(answer.orders.map(({ order }) => order.drink_id)).toEqual([drink.id]);
      expect(await page.locator("#walkin-cart-items .cart-line").count()).toBe(0);
      expect(outside).toEqual([]);
    },
  );
});
