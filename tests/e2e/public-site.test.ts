// The public pages and the sign-in screen's platform buttons, served by the
// site server from www/ with the plans of the real service.
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";

import type { Page } from "playwright-core";
import { afterAll, describe, expect, inject, it } from "vitest";

import { unique } from "./accounts";
import { useChromium } from "./browser";
import { operatorApi } from "./operator";

const browser = useChromium();
const site = () => inject("siteUrl");

async function open(path: string): Promise<Page> {
  const page = await (await browser().newContext()).newPage();
  await page.goto(site() + path);
  return page;
}

const siteConfig = JSON.parse(readFileSync("www/site-config.json", "utf8"));
const installer: string = siteConfig.downloads.linux;
const installerPath = `www/downloads/${installer}`;

// Only a stand-in made here is removed again; a real package stays.
let madeInstaller = false;
function provideInstaller(): void {
  if (existsSync(installerPath)) return;
  mkdirSync("www/downloads", { recursive: true });
  writeFileSync(installerPath, "stand-in package");
  madeInstaller = true;
}
afterAll(() => {
  if (madeInstaller) rmSync(installerPath);
});

const cardStates = (page: Page) =>
  page
    .locator(".download-card")
    .evaluateAll((cards) =>
      cards.map((card) => [
        (card as HTMLElement).dataset.platform,
        card.querySelector("a")?.getAttribute("href") ??
          card.querySelector(".coming-soon-label")?.textContent,
      ]),
    );

describe("landing page", () => {
  it("shows the plans of the public list", async () => {
    const name = unique("Starter");
    await operatorApi("POST", "/super-admin/plans", {
      name,
      price: 12.5,
      billing_period: "monthly",
      max_bars: 1,
      max_users: 4,
      max_drinks: 80,
    });
    const page = await open("/");
    const card = page.locator(".price-card", { hasText: name });
    await expect.poll(() => card.count()).toBe(1);
    expect(await card.locator(".price").textContent()).toBe("$12.5/monthly");
    expect(await card.locator(".price-summary").textContent()).toBe("1 bar, up to 4 users");
    expect(await card.locator("li").allTextContents()).toEqual([
      "Up to 1 bar",
      "Up to 80 menu items",
      "Up to 4 users",
    ]);
  });

  it("offers the Linux package when it is there, Coming Soon elsewhere", async () => {
    const withoutPackage = !existsSync(installerPath);
    if (withoutPackage) {
      const page = await open("/");
      await expect.poll(() => page.locator(".download-card").count()).toBe(5);
      expect(await cardStates(page)).toContainEqual(["linux", "Coming Soon"]);
    }
    provideInstaller();
    const page = await open("/");
    await expect.poll(() => page.locator(".download-card").count()).toBe(5);
    expect(await cardStates(page)).toEqual([
      ["linux", `/downloads/${installer}`],
      ["macos", "Coming Soon"],
      ["ios", "Coming Soon"],
      ["android", "Coming Soon"],
      ["windows", "Coming Soon"],
    ]);
    const answer = await page.request.get(`${site()}/downloads/${installer}`);
    expect(answer.headers()["content-type"]).not.toContain("text/html");
  });

  it("sends ?app=true to the point-of-sale page", async () => {
    const page = await open("/?app=true");
    await expect.poll(() => new URL(page.url()).pathname).toBe("/app");
    await expect.poll(() => page.locator("#login-screen").isVisible()).toBe(true);
  });

  it("moves the carousel back from the first screenshot to the last", async () => {
    const page = await open("/");
    const carousel = page.locator("#carousel");
    await expect.poll(() => carousel.getAttribute("data-current")).toBe("0");
    // Every screenshot that exists is a slide: five once all are made.
    const slides = await page.locator(".slide").count();
    expect(slides).toBe(readdirSync("www/screenshots").filter((f) => f.endsWith(".png")).length);
    await page.locator(".carousel-button.previous").click();
    expect(await carousel.getAttribute("data-current")).toBe(String(slides - 1));
    expect(await page.locator(".dot.active").count()).toBe(1);
  });

  it("gives way to the ☰ menu on a narrow screen", async () => {
    const page = await open("/");
    await page.setViewportSize({ width: 600, height: 800 });
    expect(await page.locator(".header-nav").isVisible()).toBe(false);
    await page.locator("#menu-button").click();
    expect(await page.locator("#mobile-menu a").allTextContents()).toEqual([
      "Features",
      "Screenshots",
      "Downloads",
      "Pricing",
      "Sign In",
      "Book a Demo",
    ]);
    await page.locator("h1").click();
    expect(await page.locator("#mobile-menu").isVisible()).toBe(false);
  });
});

describe("information pages", () => {
  it.each([
    ["/privacy", "Privacy Policy"],
    ["/terms", "Terms of Service"],
    ["/support", "Support Center"],
    ["/contact", "Contact Us"],
  ])("%s has its title, the way back and the footer", async (path, title) => {
    const page = await open(path);
    expect(await page.locator("h1").textContent()).toBe(title);
    expect(await page.locator(".back-link").getAttribute("href")).toBe("/");
    expect(await page.locator(".footer-links a").allTextContents()).toEqual([
      "Privacy",
      "Terms",
      "Support",
      "Contact",
    ]);
  });

  it("shows the contact details of the site's settings", async () => {
    const page = await open("/contact");
    const email = page.locator('a[data-contact="email"]');
    await expect.poll(() => email.textContent()).toBe(siteConfig.contact.email);
    expect(await email.getAttribute("href")).toBe(`mailto:${siteConfig.contact.email}`);
    expect(await page.locator('[data-contact-text="address"]').textContent()).toBe(
      siteConfig.contact.address,
    );
  });

  it("opens and closes a question's answer", async () => {
    const page = await open("/support");
    const question = page.locator(".faq-question", { hasText: "Can I use Tapro offline?" });
    const answer = page.locator(".faq-item", { has: question }).locator(".faq-answer");
    expect(await page.locator(".faq-question").count()).toBe(8);
    expect(await answer.isVisible()).toBe(false);
    await question.click();
    expect(await answer.isVisible()).toBe(true);
    await question.click();
    expect(await answer.isVisible()).toBe(false);
  });
});

describe("sign-in screen", () => {
  it("says Coming Soon for every platform without an installer", async () => {
    const page = await open("/app");
    const buttons = page.locator("#download-buttons [data-platform]");
    await expect.poll(() => buttons.count()).toBe(5);
    for (const platform of ["macos", "ios", "android", "windows"]) {
      const button = page.locator(`#download-buttons [data-platform="${platform}"]`);
      expect(await button.textContent()).toContain("Coming Soon");
      expect(await button.getAttribute("href")).toBeNull();
    }
    const hrefs = await page
      .locator("#download-buttons a")
      .evaluateAll((links) => links.map((link) => link.getAttribute("href")));
    expect(hrefs.filter((href) => /\.(dmg|exe|apk)$/.test(href ?? ""))).toEqual([]);
  });
});
