// The forms that set a password show its rule and refuse a shorter one with
// the service's own words before sending anything.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { newBusiness } from "./accounts";
import { openApp, signIn, toastText } from "./app-page";
import { useChromium } from "./browser";

interface FormCase {
  form: string;
  hint: string;
  // Fills the form with a password one character too short and sends it.
  send: (page: Page) => Promise<void>;
  message: string;
  // The request the form would have sent.
  request: RegExp;
  // Closes what the form left open.
  leave?: (page: Page) => Promise<void>;
}

const CASES: FormCase[] = [
  {
    form: "a new team member",
    hint: "#user-modal-body .hint",
    send: async (page) => {
      await page.click("text=+ Add User");
      await page.fill("#user-form-name", "Short Password");
      await page.fill("#user-form-username", "short-password");
      await page.fill("#user-form-password", "1234567");
      await page.click("#user-form-save");
    },
    message: "Password must be at least 8 characters",
    request: /^POST \/users$/,
    leave: (page) => page.click("[data-close-modal=user] >> nth=1"),
  },
  {
    form: "one's own profile",
    hint: "#profile-password + .hint",
    send: async (page) => {
      await page.fill("#profile-password", "1234567");
      await page.fill("#profile-password-confirm", "1234567");
      await page.click("#update-profile-btn");
    },
    message: "Password must be at least 8 characters",
    request: /^PUT \/users\//,
  },
  {
    form: "the supervisor password",
    hint: "#supervisor-password + .hint",
    send: async (page) => {
      await page.locator(".switch:has(#supervisor-toggle)").click();
      await page.fill("#supervisor-password", "abc");
      await page.locator("#supervisor-password").dispatchEvent("change");
    },
    message: "Supervisor password must be at least 4 characters",
    request: /^PUT \/settings\/supervisorPassword$/,
  },
];

describe("password rules on the settings page", () => {
  const browser = useChromium();

  it("shows each rule and sends no password shorter than it", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    const sent: string[] = [];
    page.on("request", (request) => {
      sent.push(`${request.method()} ${new URL(request.url()).pathname}`);
    });
    await signIn(page, business.admin);
    await page.click('.nav-item[data-page="settings"]');
    for (const rule of CASES) {
      await rule.send(page);
      await expect.poll(() => toastText(page), { message: rule.form }).toBe(rule.message);
      expect(await page.locator(rule.hint).first().textContent(), rule.form).toMatch(
        /^At least [48] characters/,
      );
      expect(sent.filter((request) => rule.request.test(request))).toEqual([]);
      await rule.leave?.(page);
    }
  });
});
