// The CSV files of the Reports page, written through the shared CSV field
// rule: names holding commas or quotes are quoted (inner quotes doubled)
// and names a spreadsheet would run as formulas are kept as text.
import { toCSV } from "../core/csv";
import { centsToAmount, toCents } from "../sales/money";
import { chargedTotal, priceOverrideText } from "./end-of-day-parts";
import type { EndOfDay, StaffSalesRow, StockFlowRow } from "./report-types";

const orZero = (value: unknown) => value ?? 0;
// Money as a number with two decimals, summed nowhere here.
const amount = (value: unknown) => centsToAmount(toCents(value)).toFixed(2);

export function stockFlowCSV(rows: readonly StockFlowRow[], defaultBarName: string): string {
  return toCSV([
    ["Drink", "Bar", "Transferred In", "Sold", "Current Stock", "Variance"],
    ...rows.map((row) => [
      row.drink_name ?? "",
      row.bar_name || defaultBarName,
      orZero(row.transferred_in),
      orZero(row.sold),
      orZero(row.current_stock),
      Math.round(Number(row.variance ?? 0)),
    ]),
  ]);
}

export function bartenderSalesCSV(rows: readonly StaffSalesRow[]): string {
  return toCSV([
    ["Rank", "Bartender", "Total Sales", "Transactions", "Tabs Opened"],
    ...rows.map((row, index) => [
      index + 1,
      row.bartender_name || "Unknown",
      orZero(row.total_sales),
      orZero(row.transaction_count),
      orZero(row.tabs_opened),
    ]),
  ]);
}

export function waiterSalesCSV(rows: readonly StaffSalesRow[]): string {
  return toCSV([
    ["Rank", "Waiter", "Total Sales", "Transactions", "Tabs"],
    ...rows.map((row, index) => [
      index + 1,
      row.waiter_name || "Unknown",
      orZero(row.total_sales),
      orZero(row.transaction_count),
      orZero(row.tabs_count),
    ]),
  ]);
}

// One table for the cash-up: what it is (section and item), how many, and
// how much.
export function endOfDayCSV(report: EndOfDay, barName: string): string {
  const { takings, open_tabs: openTabs, removals, price_overrides: overrides, staff } = report;
  return toCSV([
    ["Section", "Item", "Count", "Amount"],
    ["Day", report.date, "", ""],
    ["Bar", barName, "", ""],
    ...takings.by_method.map((method) => [
      "Takings by method",
      method.payment_method,
      method.count,
      amount(method.total),
    ]),
    ["Takings", "Tab payments", takings.tab_payments.count, amount(takings.tab_payments.total)],
    ["Takings", "Walk-in sales", takings.walk_in_sales.count, amount(takings.walk_in_sales.total)],
    ["Takings", "Total", takings.transactions, amount(takings.total)],
    ...openTabs.tabs.map((tab) => [
      "Open tab",
      tab.customer_name || "Unknown",
      1,
      amount(tab.unpaid_balance),
    ]),
    ["Open tabs", "Unpaid total", openTabs.count, amount(openTabs.unpaid_total)],
    ...removals.entries.map((entry) => [
      "Removal",
      `${entry.user_name || "Unknown"}: ${entry.details ?? ""}`,
      1,
      "",
    ]),
    ["Removals", "Total", removals.count, ""],
    ...overrides.entries.map((entry) => [
      "Price override",
      `${entry.created_at ?? ""} ${priceOverrideText(entry, amount)}`.trim(),
      entry.quantity,
      amount(chargedTotal(entry)),
    ]),
    ["Price overrides", "Total", overrides.count, ""],
    ...staff.map((person) => [
      "Staff",
      person.user_name || "Unknown",
      person.transactions,
      amount(person.total),
    ]),
  ]);
}
