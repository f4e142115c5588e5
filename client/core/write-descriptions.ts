// Names a queued write in the words of the till ("Add 2 × Castle to the tab
// of Jane"), from the lists shown when it was made, so that the unsynced list
// can say what a refused write was even after its drink or tab is gone.
import { formatCurrency } from "./currency";
import { customers, drinks, tabs } from "./list-state";
import type { PendingWrite } from "./pending-overlay";

type Body = Record<string, unknown>;

const drinkName = (id: unknown) => drinks.find((drink) => drink.id === id)?.name ?? "a drink";
const customerName = (id: unknown) =>
  customers.find((customer) => customer.id === id)?.name ?? "a customer";

// "the tab of Jane", also for a tab opened by a write still waiting.
function theTab(tabId: unknown, waiting: PendingWrite[]): string {
  const entry = tabs.find((candidate) => candidate.tab.id === tabId);
  if (entry) return `the tab of ${entry.customer_name ?? customerName(entry.tab.customer_id)}`;
  const opening = waiting.find(
    (write) => write.path?.endsWith("/open-tab") && (write.data as Body)?.id === tabId,
  );
  return opening ? `the tab of ${customerName(opening.path!.split("/")[2])}` : "a tab";
}

function quantityOf(body: Body): string {
  return `${Number(body.quantity ?? 1)} × ${drinkName(body.drink_id)}`;
}

export function describeWrite(
  path: string,
  method: string,
  body: Body,
  waiting: PendingWrite[] = [],
): string {
  const tabOf = (tabId: unknown) => theTab(tabId, waiting);
  const segments = path.split("?")[0].split("/").filter(Boolean);
  const [first, id, sub] = segments;
  if (first === "customers" && sub === "open-tab") return `Open a tab for ${customerName(id)}`;
  if (first === "customers") {
    return method === "POST"
      ? `New customer ${String(body.name ?? "")}`.trim()
      : `Change customer ${customerName(id)}`;
  }
  if (first === "tabs" && sub === "orders") {
    return method === "DELETE"
      ? `Remove an item from ${tabOf(id)}`
      : `Add ${quantityOf(body)} to ${tabOf(id)}`;
  }
  if (first === "orders") {
    const tab = tabOf(body.tab_id);
    return tab === "a tab"
      ? `Walk-in sale of ${quantityOf(body)}`
      : `Add ${quantityOf(body)} to ${tab}`;
  }
  if (first === "payments") {
    const by = String(body.payment_method ?? "").replace("_", " ");
    const amount = formatCurrency(Number(body.amount ?? 0));
    return `Payment of ${amount} (${by}) on ${tabOf(body.tab_id)}`;
  }
  if (first === "drinks" && sub === "stock") {
    return `Set the stock of ${drinkName(id)} to ${String(body.stock ?? "")}`;
  }
  if (first === "drinks") {
    if (method === "POST") return `New drink ${String(body.name ?? "")}`.trim();
    return method === "DELETE" ? `Delete ${drinkName(id)}` : `Change ${drinkName(id)}`;
  }
  return `${method} ${path}`;
}
