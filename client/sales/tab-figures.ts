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
