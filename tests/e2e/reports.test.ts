// The Reports page after a scripted evening whose sales were partly rung
// offline: the overview's money is the service's own sums (the log lost the
// offline sales' entries), each export downloads its file, and the end of
// day shows and prints the evening's figures.
import { readFile } from "node:fs/promises";

import type { Page } from "playwright-core";
import { beforeAll, describe, expect, inject, it } from "vitest";

import { signIn } from "./app-page";
import { useChromium } from "./browser";
import { openFloor, seedFloor } from "./floor";
import {
  EVENING,
  EVENING_LENGTH_MS,
  seedEvening,
  sellEvening,
  startEveningOnOneDay,
  type Evening,
} from "./report-evening";

const today = () => new Date().toISOString().slice(0, 10);

async function openReports(page: Page): Promise<void> {
  await page.click('.nav-item[data-page="reports"]');
  await page.locator(".reports-page").waitFor();
}

async function figure(page: Page, label: string): Promise<string> {
  const card = page.locator(".report-figure", { hasText: label });
  return (await card.locator(".report-figure-value").textContent()) ?? "";
}

const summary = (page: Page, label: string) =>
  page.locator(".report-summary-row", { hasText: label }).locator("strong").textContent();

async function downloadOf(page: Page, click: () => Promise<void>): Promise<[string, string]> {
  const [download] = await Promise.all([page.waitForEvent("download"), click()]);
  return [download.suggestedFilename(), await readFile((await download.path())!, "utf8")];
}

describe("reports after an evening of sales", () => {
  const browser = useChromium();
  let evening: Evening;
  let page: Page;

  beforeAll(async () => {
    await startEveningOnOneDay();
    evening = await seedEvening();
    const context = await browser().newContext();
    await context.addInitScript(() => {
      const printed: string[] = [];
      Object.assign(window, { printed });
      window.print = () => {
        printed.push(document.querySelector("#receipt-modal .receipt")?.textContent ?? "");
      };
    });
    page = await context.newPage();
  }, EVENING_LENGTH_MS + 60_000);

  it("rings up the evening, the offline sales replayed", async () => {
    await page.goto(`${inject("siteUrl")}/app`);
    await signIn(page, evening.business.admin);
    await page.locator("#pos-products").waitFor();
    await sellEvening(page, evening);
  }, 120_000);

  it("shows the service's own takings, offline sales included", async () => {
    await openReports(page);
    await page.locator("#leaderboard-body .leaderboard-row").first().waitFor();
    const takings = await evening.business.api<{ total: number; transactions: number }>(
      "GET",
      `/reports/takings?from=${today()}&to=${today()}`,
    );
    expect(takings).toMatchObject({ total: EVENING.total, transactions: EVENING.transactions });
    expect(await figure(page, "Revenue Today")).toBe("$27.50");
    expect(await figure(page, "Transactions")).toBe("4");
    expect(await figure(page, "Open Tabs")).toBe("1");
    expect(await summary(page, "Total Revenue (All Time)")).toBe("$27.50");
    expect(await summary(page, `Revenue ${today()} to ${today()}`)).toBe("$27.50");
    expect(await summary(page, "Outstanding Balances")).toBe("$7.50");
    // The log holds only what reached it: the online payments and the removal.
    const log = await evening.business.api<Array<{ action: string }>>("GET", "/audit-logs");
    const logged = log.filter((entry) => entry.action.includes("payment"));
    expect(logged.length).toBeLessThan(EVENING.transactions);
  });

  it("moves today's figures to 0 for a range without today, keeping the range's revenue", async () => {
    await openReports(page);
    await page.fill("#report-date-from", "2020-01-01");
    await page.fill("#report-date-to", "2020-01-31");
    await page.click('[data-action="refresh"]');
    await expect.poll(() => figure(page, "Revenue Today")).toBe("$0.00");
    expect(await figure(page, "Transactions")).toBe("0");
    expect(await figure(page, "Activities Today")).toBe("0");
    expect(await summary(page, "Revenue 2020-01-01 to 2020-01-31")).toBe("$0.00");
    expect(await summary(page, "Total Revenue (All Time)")).toBe("$27.50");
  });

  it("downloads each export with its rows", async () => {
    await openReports(page);
    await page.locator('#bartender-sales-body [data-action="export-bartender-sales"]').waitFor();
    const [bartenders, bartenderText] = await downloadOf(page, () =>
      page.click('[data-action="export-bartender-sales"]'),
    );
    expect(bartenders).toBe("bartender_sales.csv");
    expect(bartenderText.split("\n")[0]).toBe(
      "Rank,Bartender,Total Sales,Transactions,Tabs Opened",
    );
    const [waiters, waiterText] = await downloadOf(page, () =>
      page.click('[data-action="export-waiter-sales"]'),
    );
    expect(waiters).toBe("waiter_sales.csv");
    expect(waiterText).toContain('"Eli, Table 4"');

    await page.click('[data-action="tab"][data-tab="stock"]');
    const [stock, stockText] = await downloadOf(page, () =>
      page.click('[data-action="download-stock-flow"]'),
    );
    expect(stock).toBe("stock-flow.csv");
    expect(stockText.split("\n")[0]).toBe("Drink,Bar,Transferred In,Sold,Current Stock,Variance");
    expect(stockText).toMatch(/\nLager,[^,]+,0,3,17,/);
  });

  it("shows, exports and prints the end of day of the evening", async () => {
    await openReports(page);
    await page.click('[data-action="tab"][data-tab="endofday"]');
    const card = (title: string) => page.locator(".end-of-day .report-card", { hasText: title });
    await card("Takings by method").waitFor();
    const row = async (title: string, label: string) =>
      (await card(title).locator("tr", { hasText: label }).first().innerText()).split("\t");
    expect(await row("Takings by method", "Card")).toEqual(["Card", "1", "$15.00"]);
    expect(await row("Takings by method", "Cash")).toEqual(["Cash", "3", "$12.50"]);
    expect(await row("Takings by method", "Total")).toEqual(["Total", "4", "$27.50"]);
    expect(await row("Sales", "Walk-in sales")).toEqual(["Walk-in sales", "2", "$7.50"]);
    expect(await row("Sales", "Tab payments")).toEqual(["Tab payments", "2", "$20.00"]);
    expect(await row("Open tabs", "Unpaid")).toEqual(["Unpaid", "1", "$7.50"]);
    expect(await card("Open tabs").innerText()).toContain("Eli, Table 4");
    expect(await row("Removals", "Removals")).toEqual(["Removals", "1", ""]);
    expect(await card("Removals").innerText()).toContain("Soda");
    expect(await row("Staff", "Total")).toEqual(["Total", "4", "$27.50"]);

    const [file, text] = await downloadOf(page, () =>
      page.click('[data-action="export-end-of-day"]'),
    );
    expect(file).toBe(`end-of-day-${today()}.csv`);
    expect(text).toContain("Takings,Total,4,27.50\n");
    expect(text).toContain('Open tab,"Eli, Table 4",1,7.50\n');

    await page.click('[data-action="print-end-of-day"]');
    const printed = await page.evaluate(() => (window as unknown as { printed: string[] }).printed);
    expect(printed).toHaveLength(1);
    expect(printed[0]).toMatch(/END OF DAY[\s\S]*Cash\s*3\s*\$12\.50[\s\S]*Unpaid\s*1\s*\$7\.50/);
    // On paper the sheet prints alone, 58 mm wide.
    await page.emulateMedia({ media: "print" });
    const layout = await page.evaluate(() => {
      const sheet = document.querySelector("#receipt-modal .end-of-day-sheet")!;
      const reports = document.querySelector(".reports-page")!;
      return {
        width: sheet.getBoundingClientRect().width,
        reportsShown: reports.checkVisibility(),
      };
    });
    await page.emulateMedia({ media: "screen" });
    expect(layout.width).toBeCloseTo((58 / 25.4) * 96, 0);
    expect(layout.reportsShown).toBe(false);
  });

  it("shows a supervisor on another till the same end of day", async () => {
    const supervisor = await evening.business.addUser("supervisor");
    const other = await browser().newPage();
    await other.goto(`${inject("siteUrl")}/app`);
    await signIn(other, supervisor);
    await openReports(other);
    await other.click('[data-action="tab"][data-tab="endofday"]');
    const total = other
      .locator(".end-of-day .report-card", { hasText: "Takings by method" })
      .locator("tr", { hasText: "Total" });
    expect((await total.innerText()).split("\t")).toEqual(["Total", "4", "$27.50"]);
    await other.close();
  });
});

describe("the end of day's price overrides", () => {
  const browser = useChromium();

  it("lists a line charged off its list price with who, prices and why", async () => {
    const floor = await seedFloor([{ name: "Stout", price: 4, stock: 10 }], []);
    await floor.business.api("POST", "/orders", {
      drink_id: floor.drinks.Stout.id,
      quantity: 2,
      tab_id: "walk-in-1",
      unit_price: 1.5,
      price_reason: "Band, at cost",
    });
    const page = await openFloor(browser(), floor.business.admin);
    await openReports(page);
    await page.click('[data-action="tab"][data-tab="endofday"]');
    const card = page.locator(".end-of-day .report-card", { hasText: "Price overrides" });
    await card.waitFor();
    const lines = (await card.locator("tbody tr").allInnerTexts()).map((line) => line.split("\t"));
    expect(lines).toHaveLength(2);
    expect(lines[0][0]).toMatch(
      /^\d\d:\d\d .+: Stout × 2, list \$4\.00, charged \$1\.50\. Band, at cost \(approved by .+\)$/,
    );
    expect(lines[0].slice(1)).toEqual(["2", "$3.00"]);
    expect(lines[1]).toEqual(["Price overrides", "1", ""]);
    await page.close();
  });
});
