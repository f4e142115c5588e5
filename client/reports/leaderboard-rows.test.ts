import { describe, expect, it } from "vitest";

import { leaderboardRows, staffSalesBars } from "./leaderboard-rows";

describe("leaderboard rows", () => {
  it.each([
    ["tabs as given", { total_sales: 30, transaction_count: 7, tabs_opened: 3 }, 3, 1000],
    ["a missing tab count with sales → 1 tab", { total_sales: 30, transaction_count: 7 }, 1, 3000],
    [
      "0 tabs with sales → 1 tab",
      { total_sales: 30, transaction_count: 7, tabs_opened: 0 },
      1,
      3000,
    ],
    ["no tabs and no sales → 0", { total_sales: 0, transaction_count: 0 }, 0, 0],
  ])("%s", (_, row, tabs, averageCents) => {
    const [result] = leaderboardRows([{ bartender_name: "Ann", ...row }]);
    expect(result.tabs).toBe(tabs);
    expect(result.averageCents).toBe(averageCents);
  });

  it("reads the weekly names, names the nameless Unknown and rates against the best", () => {
    const rows = leaderboardRows([
      { bartender_name: "Ann", weekly_sales: 40, weekly_transactions: 4, tabs_opened: 2 },
      { weekly_sales: 10, weekly_transactions: 1, tabs_opened: 1 },
      { bartender_name: "Cy" },
    ]);
    expect(
      rows.map((row) => [row.name, row.salesCents, row.transactions, row.performance]),
    ).toEqual([
      ["Ann", 4000, 4, 100],
      ["Unknown", 1000, 1, 25],
      ["Cy", 0, 0, 0],
    ]);
  });

  it("rates everyone 0 when nobody sold anything", () => {
    expect(leaderboardRows([{ total_sales: 0 }]).map((row) => row.performance)).toEqual([0]);
  });
});

describe("staff sales bars", () => {
  it("widens each bar by its share of the largest sales", () => {
    const bars = staffSalesBars(
      [{ waiter_name: "Bo", total_sales: 50.5, transaction_count: 3 }, { total_sales: 25.25 }],
      "waiter_name",
    );
    expect(bars).toEqual([
      { name: "Bo", salesCents: 5050, transactions: 3, width: 100 },
      { name: "Unknown", salesCents: 2525, transactions: 0, width: 50 },
    ]);
  });
});
