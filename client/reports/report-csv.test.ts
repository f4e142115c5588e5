import { describe, expect, it } from "vitest";

import { bartenderSalesCSV, endOfDayCSV, stockFlowCSV, waiterSalesCSV } from "./report-csv";
import type { EndOfDay } from "./report-types";

describe("report CSV files", () => {
  it("writes the stock flow with quoted, doubled and defused names", () => {
    const text = stockFlowCSV(
      [
        {
          drink_name: 'The "Best" Ale',
          bar_name: "Bar, Upstairs",
          transferred_in: 10,
          sold: 4,
          current_stock: 6,
          variance: 0.4,
        },
        {
          drink_name: "=HYPERLINK(1)",
          bar_name: null,
          transferred_in: 2,
          sold: 1,
          current_stock: 2,
          variance: -1.6,
        },
        { drink_name: "@rum", bar_name: "-Cellar" },
      ],
      "Default",
    );
    expect(text).toBe(
      "Drink,Bar,Transferred In,Sold,Current Stock,Variance\n" +
        '"The ""Best"" Ale","Bar, Upstairs",10,4,6,0\n' +
        "'=HYPERLINK(1),Default,2,1,2,-2\n" +
        "'@rum,'-Cellar,0,0,0,0\n",
    );
  });

  it("writes the staff sales with their ranks, quoting names that hold commas", () => {
    expect(
      bartenderSalesCSV([
        { bartender_name: "Smith, Ann", total_sales: 12.5, transaction_count: 3, tabs_opened: 2 },
        { total_sales: 4 },
      ]),
    ).toBe(
      "Rank,Bartender,Total Sales,Transactions,Tabs Opened\n" +
        '1,"Smith, Ann",12.5,3,2\n' +
        "2,Unknown,4,0,0\n",
    );
    expect(
      waiterSalesCSV([
        { waiter_name: "+Table 4", total_sales: 1, transaction_count: 1, tabs_count: 1 },
      ]),
    ).toBe("Rank,Waiter,Total Sales,Transactions,Tabs\n1,'+Table 4,1,1,1\n");
  });

  it("writes the end of day as one table of sections", () => {
    const report: EndOfDay = {
      date: "2026-12-14",
      bar_id: null,
      takings: {
        from: "2026-12-14",
        to: "2026-12-14",
        total: 30.3,
        transactions: 3,
        tab_payments: { total: 20.1, count: 2 },
        walk_in_sales: { total: 10.2, count: 1 },
        by_method: [
          { payment_method: "cash", total: 20.2, count: 2 },
          { payment_method: "card", total: 10.1, count: 1 },
        ],
      },
      open_tabs: {
        count: 1,
        unpaid_total: 4.5,
        tabs: [{ id: "t", customer_name: "Dana, Table 2", unpaid_balance: 4.5 }],
      },
      removals: { count: 1, entries: [{ user_name: "Ann", details: "Lager" }] },
      price_overrides: {
        count: 1,
        entries: [
          {
            created_at: "2026-12-14T21:05:00.000Z",
            user_name: "Ann",
            drink_name: "Lager",
            quantity: 2,
            list_price: 2.5,
            unit_price: 1.1,
            reason: "Band, at cost",
            approved_by: "supervisor approval",
          },
        ],
      },
      staff: [{ user_name: "Ann", total: 30.3, transactions: 3 }],
    };
    expect(endOfDayCSV(report, "Main Bar").split("\n")).toEqual([
      "Section,Item,Count,Amount",
      "Day,2026-12-14,,",
      "Bar,Main Bar,,",
      "Takings by method,cash,2,20.20",
      "Takings by method,card,1,10.10",
      "Takings,Tab payments,2,20.10",
      "Takings,Walk-in sales,1,10.20",
      "Takings,Total,3,30.30",
      'Open tab,"Dana, Table 2",1,4.50',
      "Open tabs,Unpaid total,1,4.50",
      "Removal,Ann: Lager,1,",
      "Removals,Total,1,",
      'Price override,"2026-12-14T21:05:00.000Z Ann: Lager × 2, list 2.50, charged 1.10. Band, at cost (approved by supervisor approval)",2,2.20',
      "Price overrides,Total,1,",
      "Staff,Ann,3,30.30",
      "",
    ]);
  });
});
