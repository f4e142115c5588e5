// The figures of the staff lists and the leaderboard, from the service's
// rows in the order received. Money stays in cents until shown.
import { toCents } from "../sales/money";
import type { StaffSalesRow } from "./report-types";

const numberOr0 = (value: unknown) => (Number.isFinite(Number(value)) ? Number(value) : 0);

// `part` of `whole` as a whole percentage; 0 when the whole is not above 0.
function percentOf(part: number, whole: number): number {
  return whole > 0 ? Math.round((part / whole) * 100) : 0;
}

export interface LeaderboardRow {
  name: string;
  salesCents: number;
  transactions: number;
  tabs: number;
  averageCents: number;
  performance: number;
}

export function leaderboardRows(list: readonly StaffSalesRow[]): LeaderboardRow[] {
  const rows = list.map((row) => {
    const salesCents = toCents(row.total_sales ?? row.weekly_sales ?? 0);
    const transactions = numberOr0(row.transaction_count ?? row.weekly_transactions ?? 0);
    // Rows without a tab count still sold something when they have sales.
    const tabsOpened = numberOr0(row.tabs_opened);
    const tabs = tabsOpened > 0 ? tabsOpened : numberOr0(row.transaction_count) > 0 ? 1 : 0;
    return {
      name: row.bartender_name || "Unknown",
      salesCents,
      transactions,
      tabs,
      averageCents: tabs > 0 ? Math.round(salesCents / tabs) : 0,
      performance: 0,
    };
  });
  const best = Math.max(0, ...rows.map((row) => row.salesCents));
  for (const row of rows) row.performance = percentOf(row.salesCents, best);
  return rows;
}

export interface StaffSalesBar {
  name: string;
  salesCents: number;
  transactions: number;
  width: number;
}

export function staffSalesBars(
  list: readonly StaffSalesRow[],
  nameField: "bartender_name" | "waiter_name",
): StaffSalesBar[] {
  const salesOf = list.map((row) => toCents(row.total_sales ?? 0));
  const largest = Math.max(0, ...salesOf);
  return list.map((row, index) => ({
    name: row[nameField] || "Unknown",
    salesCents: salesOf[index],
    transactions: numberOr0(row.transaction_count),
    width: percentOf(salesOf[index], largest),
  }));
}
