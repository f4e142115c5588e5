// The overview's figures that come from the activity log (how much was
// done) and from the open tabs in memory. Money taken comes from the
// service's takings instead: the log's text is no ledger.
import type { AuditLogEntry } from "../records/audit-log";
import type { TabListEntry } from "../records/tab";
import { toCents } from "../sales/money";
import { inRange, type DateRange } from "./report-dates";

export interface ActionCount {
  action: string;
  count: number;
}

export interface ActivityFigures {
  // Entries of the range dated `today` (0 when the range leaves today out).
  activitiesToday: number;
  // Entries, whatever their date, whose action tells of an order.
  ordersProcessed: number;
  topActions: ActionCount[];
}

const TOP_ACTIONS = 5;

// Both "Added order: " and "Removed order: " entries count, case as written.
const isOrderAction = (action: string) => action.includes("order") || action.includes("Added");

// Counts per exact action text, highest first; ties keep the order in which
// the actions first appear.
export function topActions(entries: readonly AuditLogEntry[], limit = TOP_ACTIONS): ActionCount[] {
  const counts = new Map<string, number>();
  for (const entry of entries) {
    const action = entry.action ?? "";
    counts.set(action, (counts.get(action) ?? 0) + 1);
  }
  return [...counts]
    .map(([action, count]) => ({ action, count }))
    .sort((a, b) => b.count - a.count)
    .slice(0, limit);
}

export function activityFigures(
  entries: readonly AuditLogEntry[],
  range: DateRange,
  today: string,
): ActivityFigures {
  let activitiesToday = 0;
  let ordersProcessed = 0;
  for (const entry of entries) {
    if (inRange(entry.created_at, range) && entry.created_at!.startsWith(today)) {
      activitiesToday += 1;
    }
    if (isOrderAction(entry.action ?? "")) ordersProcessed += 1;
  }
  return { activitiesToday, ordersProcessed, topActions: topActions(entries) };
}

export function openTabsOf(list: readonly TabListEntry[]): TabListEntry[] {
  return list.filter((entry) => entry.tab?.status === "open");
}

export function outstandingCents(openTabs: readonly TabListEntry[]): number {
  return openTabs.reduce((sum, entry) => sum + toCents(entry.unpaid_balance ?? 0), 0);
}
