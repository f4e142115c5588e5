// What the cash-up shows, on screen and on paper alike: lines of label,
// count and money, worked out once from the service's answer.
import { formatCurrency } from "../core/currency";
import { centsToAmount, toCents } from "../sales/money";
import { methodLabel } from "../sales/payment-methods";
import type { EndOfDay, EndOfDayPriceOverride } from "./report-types";

export interface CashUpLine {
  label: string;
  count: number | null;
  amount: string;
}

export interface CashUpSection {
  title: string;
  lines: CashUpLine[];
  // The section's closing line, in bold.
  total: CashUpLine;
}

const KNOWN_METHODS = ["cash", "card", "airtel_money"];
const methodName = (key: string) => (KNOWN_METHODS.includes(key) ? methodLabel(key) : key);
const money = (amount: unknown) => formatCurrency(centsToAmount(toCents(amount)));
// Times are shown as stored, in UTC like the day itself.
const clock = (time: string | null | undefined) => (time ? time.slice(11, 16) : "");

// One override in words, with money written by `money`: the screen's
// currency or the CSV's plain amounts.
export function priceOverrideText(
  entry: EndOfDayPriceOverride,
  money: (amount: unknown) => string,
): string {
  return (
    `${entry.user_name || "Unknown"}: ${entry.drink_name ?? ""} × ${entry.quantity}, ` +
    `list ${money(entry.list_price)}, charged ${money(entry.unit_price)}. ` +
    `${entry.reason ?? ""} (approved by ${entry.approved_by || "unknown"})`
  );
}

// The money a line brought in: what was charged, not the list price.
export const chargedTotal = (entry: EndOfDayPriceOverride) =>
  centsToAmount(toCents(entry.unit_price) * entry.quantity);

export function cashUpSections(report: EndOfDay): CashUpSection[] {
  const { takings, open_tabs: openTabs, removals, price_overrides: overrides, staff } = report;
  return [
    {
      title: "Takings by method",
      lines: takings.by_method.map((method) => ({
        label: methodName(method.payment_method),
        count: method.count,
        amount: money(method.total),
      })),
      total: { label: "Total", count: takings.transactions, amount: money(takings.total) },
    },
    {
      title: "Sales",
      lines: [
        {
          label: "Tab payments",
          count: takings.tab_payments.count,
          amount: money(takings.tab_payments.total),
        },
        {
          label: "Walk-in sales",
          count: takings.walk_in_sales.count,
          amount: money(takings.walk_in_sales.total),
        },
      ],
      total: {
        label: "Number of sales",
        count: takings.transactions,
        amount: money(takings.total),
      },
    },
    {
      title: "Open tabs",
      lines: openTabs.tabs.map((tab) => ({
        label:
          `${tab.customer_name || "Unknown"} ${clock(tab.opened_at)} ${tab.opened_by_name ?? ""}`.trim(),
        count: null,
        amount: money(tab.unpaid_balance),
      })),
      total: { label: "Unpaid", count: openTabs.count, amount: money(openTabs.unpaid_total) },
    },
    {
      title: "Removals",
      lines: removals.entries.map((entry) => ({
        label: `${clock(entry.created_at)} ${entry.user_name || "Unknown"}: ${entry.details ?? ""}`,
        count: null,
        amount: "",
      })),
      total: { label: "Removals", count: removals.count, amount: "" },
    },
    {
      title: "Price overrides",
      lines: overrides.entries.map((entry) => ({
        label: `${clock(entry.created_at)} ${priceOverrideText(entry, money)}`,
        count: entry.quantity,
        amount: money(chargedTotal(entry)),
      })),
      total: { label: "Price overrides", count: overrides.count, amount: "" },
    },
    {
      title: "Staff",
      lines: staff.map((person) => ({
        label: person.user_name || "Unknown",
        count: person.transactions,
        amount: money(person.total),
      })),
      total: {
        label: "Total",
        count: staff.reduce((sum, person) => sum + person.transactions, 0),
        amount: money(centsToAmount(staff.reduce((sum, person) => sum + toCents(person.total), 0))),
      },
    },
  ];
}
