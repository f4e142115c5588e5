// Signing out ends the sign-in on the service too, without ever waiting on
// it; a sign-in the service has revoked brings its page to the sign-in screen
// at its next request.
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";

import { newBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";

const storedAccessToken = (page: Page) => page.evaluate(() => localStorage.getItem("access_token"));

async function statusWith(token: string, path: string): Promise<number> {
  const response = await fetch(inject("serviceUrl") + path, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return response.status;
}

describe("ending a session", () => {
  const browser = useChromium();

  it("revokes the sign-in on the service, whose token then stops working", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await signIn(page, business.admin);
    const token = (await storedAccessToken(page))!;
    expect(await statusWith(token, "/drinks")).toBe(200);

    const told = page.waitForResponse((response) => response.url().endsWith("/auth/logout"));
    await page.click("#logout-btn");
    const answer = await told;
    expect(answer.request().headers()["authorization"]).toBe(`Bearer ${token}`);
    expect(answer.status()).toBe(204);
    expect(await statusWith(token, "/drinks")).toBe(401);
  });

  it("shows the sign-in screen while the service has not answered the sign-out", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await signIn(page, business.admin);
    let release = () => {};
    const asked = new Promise<void>((resolve) => {
      void page.route("**/auth/logout", (route) => {
        release = () => void route.abort();
        resolve();
      });
    });
    await page.click("#logout-btn");
    await asked;
    await expect.poll(() => page.locator("#login-screen").isVisible()).toBe(true);
    expect(await storedAccessToken(page)).toBeNull();
    release();
  });

  it("brings another page of a user whose password changed to the sign-in screen", async () => {
    const business = await newBusiness();
    const [changing, other] = [await openApp(browser()), await openApp(browser())];
    await signIn(changing, business.admin);
    await signIn(other, business.admin);

    await changing.click('.nav-item[data-page="settings"]');
    await changing.fill("#profile-password", "a-new-password");
    await changing.fill("#profile-password-confirm", "a-new-password");
    await changing.click("#update-profile-btn");
    await expect
      .poll(() => changing.locator(".toast .toast-message").last().textContent())
      .toBe("Profile updated successfully");

    await other.click('.nav-item[data-page="activity"]');
    await expect.poll(() => other.locator("#login-screen").isVisible()).toBe(true);
    expect(await other.locator("#app").isVisible()).toBe(false);
    expect(await storedAccessToken(other)).toBeNull();
  });
});
