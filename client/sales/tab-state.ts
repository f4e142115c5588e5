// The sales floor's tab state: the current tab (where orders go, and what
// payment and receipts act on), the last tab-orders answer loaded for the
// details modal or a payment, and the order entries last drawn in the
// details modal.
import type { TabOrderLine, TabOrders } from "../core/pending-overlay";

export type Order = TabOrderLine["order"];
// The service nests the order under `order`; a plain order carrying its own
// `drink_name` is read the same way.
export type OrderEntry = TabOrderLine | (Order & { drink_name?: string; order?: undefined });

export let currentTab: string | null = null;
export let currentTabData: TabOrders | null = null;
export let currentTabOrders: OrderEntry[] = [];

export function setCurrentTab(tabId: string | null): void {
  currentTab = tabId;
}

export function setCurrentTabData(data: TabOrders | null): void {
  currentTabData = data;
}

export function setCurrentTabOrders(entries: OrderEntry[]): void {
  currentTabOrders = entries;
}

export function orderOf(entry: OrderEntry): Order {
  return (entry.order ?? entry) as Order;
}

export function drinkNameOf(entry: OrderEntry): string | undefined {
  return entry.drink_name ?? orderOf(entry).drink_name;
}
