// The open tabs as every list shows them: pinned first, then newest first.
import type { TabListEntry } from "../records/tab";

export function openTabsInOrder(entries: readonly TabListEntry[]): TabListEntry[] {
  return entries
    .filter((entry) => entry.tab?.status === "open")
    .sort((a, b) => {
      if (Boolean(a.tab.pinned) !== Boolean(b.tab.pinned)) return a.tab.pinned ? -1 : 1;
      return String(b.tab.opened_at ?? "").localeCompare(String(a.tab.opened_at ?? ""));
    });
}

export function customerNameOf(entry: TabListEntry): string {
  return entry.customer_name || "Unknown";
}

export function initialOf(name: string | undefined | null, fallback = "U"): string {
  return (name ?? "").charAt(0).toUpperCase() || fallback;
}

// The customer's open tab opened today (the device's UTC date), if any.
export function openTabToday(
  entries: readonly TabListEntry[],
  customerId: string,
  now = new Date(),
): TabListEntry | undefined {
  const today = now.toISOString().slice(0, 10);
  return entries.find(
    (entry) =>
      entry.tab?.customer_id === customerId &&
      entry.tab.status === "open" &&
      String(entry.tab.opened_at ?? "").startsWith(today),
  );
}
