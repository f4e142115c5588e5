import { describe, expect, it } from "vitest";

import { settings } from "../core/settings";
import { cashUpSections } from "./end-of-day-parts";
import type { EndOfDay } from "./report-types";

const noMoney = { total: 0, count: 0 };
const quietDay: EndOfDay = {
  date: "2026-12-14",
  bar_id: null,
  takings: {
    from: "2026-12-14",
    to: "2026-12-14",
    total: 0,
    transactions: 0,
    tab_payments: noMoney,
    walk_in_sales: noMoney,
    by_method: [],
  },
  open_tabs: { count: 0, unpaid_total: 0, tabs: [] },
  removals: { count: 0, entries: [] },
  price_overrides: { count: 0, entries: [] },
  staff: [],
};

const overridesOf = (report: EndOfDay) =>
  cashUpSections(report).find((section) => section.title === "Price overrides");

describe("the cash-up's price overrides", () => {
  it("lists each line charged off its list price: when, who, drink, prices, why and approver", () => {
    settings.currency = "USD";
    const section = overridesOf({
      ...quietDay,
      price_overrides: {
        count: 2,
        entries: [
          {
            created_at: "2026-12-14T21:05:00.000Z",
            user_name: "Ann",
            drink_name: "Lager",
            quantity: 3,
            list_price: 2.5,
            unit_price: 0.1,
            reason: "Spilled",
            approved_by: "supervisor approval",
          },
          {
            created_at: "2026-12-14T22:40:00.000Z",
            user_name: "Sam",
            drink_name: "Gin",
            quantity: 1,
            list_price: 4,
            unit_price: 1250,
            reason: "Whole bottle",
            approved_by: "Sam",
          },
        ],
      },
    });
    expect(section?.lines).toEqual([
      {
        label:
          "21:05 Ann: Lager × 3, list $2.50, charged $0.10. Spilled (approved by supervisor approval)",
        count: 3,
        amount: "$0.30",
      },
      {
        label: "22:40 Sam: Gin × 1, list $4.00, charged $1,250.00. Whole bottle (approved by Sam)",
        count: 1,
        amount: "$1,250.00",
      },
    ]);
    expect(section?.total).toEqual({ label: "Price overrides", count: 2, amount: "" });
  });

  it("shows a day without overrides as none", () => {
    expect(overridesOf(quietDay)).toEqual({
      title: "Price overrides",
      lines: [],
      total: { label: "Price overrides", count: 0, amount: "" },
    });
  });
});
