import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";

import { openAppOn, signIn } from "./app-page";
import { useChromium } from "./browser";
import { startEmptyService, type EmptyService } from "./servers";

const OWNER = { username: "ann", password: "anchor-owner-1" };

describe("the first bar on a fresh service", () => {
  const browser = useChromium();
  let service: EmptyService;
  beforeAll(async () => {
    service = await startEmptyService(inject("siteUrl"));
  });
  afterAll(() => service?.stop());

  it("is created from the sign-in screen, which then lands on the POS and offers it no more", async (test) => {
    const setup = await fetch(`${service.url}/setup`);
    test.skip(setup.status === 404, "this service has no first-run set-up (GET /setup) yet");

    const page = await openAppOn(browser(), service.url);
    const form = page.locator("#create-bar-panel");
    await expect.poll(() => form.isVisible()).toBe(true);
    expect(await form.locator("h2").textContent()).toBe("Create your bar");
    expect(await page.locator("#login-form").isVisible()).toBe(false);
    // The page and the service share this machine: no code is asked for.
    expect(await page.locator("#create-bar-code").isVisible()).toBe(false);

    await page.fill("#create-bar-name", "The Anchor");
    await page.fill("#create-bar-owner", "Ann Banda");
    await page.fill("#create-bar-username", OWNER.username);
    await page.fill("#create-bar-password", OWNER.password);
    await page.press("#create-bar-password", "Enter");
    await expect
      .poll(async () =>
        (await page.locator("#app").isVisible())
          ? "signed in"
          : await page.locator("#create-bar-message").textContent(),
      )
      .toBe("signed in");
    expect(await page.locator("#app-title").textContent()).toBe("The Anchor");
    expect(await page.locator("#user-role").textContent()).toBe("Administrator");
    await expect
      .poll(() => page.locator("#pos-products .empty-state h3").textContent())
      .toBe("Your menu has no drinks yet");

    const later = await openAppOn(browser(), service.url);
    await expect.poll(() => later.locator("#login-form").isVisible()).toBe(true);
    expect(await later.locator("#create-bar-panel").isVisible()).toBe(false);
    await signIn(later, OWNER);
  });
});
