// A tab's money as the details and payment modals show it, in whole cents:
// what its orders come to, what has been paid on it, and what is still owed
// (negative once it is overpaid).
import type { TabOrders } from "../core/pending-overlay";
import { toCents } from "./money";

export interface TabFigures {
  totalCents: number;
  paidCents: number;
  balanceCents: number;
}

export function tabFigures(data: TabOrders): TabFigures {
  const totalCents = toCents(data.tab.total_amount);
  const paidCents = toCents(data.tab.paid_amount);
  return { totalCents, paidCents, balanceCents: totalCents - paidCents };
}

export function customerNameOf(data: { customer_name?: string | null }): string {
  return data.customer_name || "Unknown";
}

// The avatar letter of a name: its first character upper-cased, "U" without.
export function initialOf(name: string): string {
  return Array.from(name)[0]?.toUpperCase() ?? "U";
}
