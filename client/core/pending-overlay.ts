// Shows the writes still waiting in the offline queue on the lists read from
// the service (or from their last good copy), so that a sale rung offline is
// on its tab at once. Pure functions of the list and the waiting writes, in
// queue order; sums are made in hundredths so that money stays exact.
import type { Customer, Drink } from "../records/catalogue";
import type { Tab, TabListEntry } from "../records/tab";

export interface PendingWrite {
  path?: string;
  method?: string;
  data: unknown;
  created: number;
  userId?: string;
}

// What the overlay needs to know besides the list itself.
export interface OverlayContext {
  drinks: Drink[];
  customers: Customer[];
  // The bar the list was read for; null when it shows every bar.
  barId: string | null;
  userName: string;
}

export interface TabOrderLine {
  order: {
    id: string;
    tab_id: string;
    drink_id: string;
    drink_name?: string;
    quantity: number;
    unit_price: number;
    [field: string]: unknown;
  };
  drink_name?: string;
}

export interface TabOrders {
  tab: Tab;
  customer_name?: string | null;
  orders: TabOrderLine[];
}

type Body = Record<string, unknown>;

type Change =
  | { kind: "open-tab"; customerId: string; body: Body }
  | { kind: "add-order"; tabId: string; body: Body }
  | { kind: "walk-in-or-order"; body: Body }
  | { kind: "remove-order"; tabId: string; orderId: string }
  | { kind: "payment"; body: Body }
  | { kind: "new-customer" | "new-drink"; body: Body }
  | { kind: "change-customer" | "change-drink" | "stock"; id: string; body: Body };

function changeOf(write: PendingWrite): Change | null {
  if (!write.path || !write.method) return null;
  const body = (write.data ?? {}) as Body;
  const [first, id, sub, subId] = write.path.split("?")[0].split("/").filter(Boolean);
  const post = write.method === "POST";
  if (first === "customers" && sub === "open-tab" && post) {
    return { kind: "open-tab", customerId: id, body };
  }
  if (first === "customers" && !sub) {
    if (post && !id) return { kind: "new-customer", body };
    if (write.method === "PUT" && id) return { kind: "change-customer", id, body };
  }
  if (first === "tabs" && sub === "orders") {
    if (post && !subId) return { kind: "add-order", tabId: id, body };
    if (write.method === "DELETE" && subId)
      return { kind: "remove-order", tabId: id, orderId: subId };
  }
  if (first === "orders" && post) return { kind: "walk-in-or-order", body };
  if (first === "payments" && post) return { kind: "payment", body };
  if (first === "drinks") {
    if (post && !id) return { kind: "new-drink", body };
    if (write.method === "PUT" && id && sub === "stock") return { kind: "stock", id, body };
    if (write.method === "PUT" && id && !sub) return { kind: "change-drink", id, body };
  }
  return null;
}

const toCents = (amount: unknown) => Math.round(Number(amount ?? 0) * 100);
// Lists hold thousands of drinks and hundreds of tabs: look records up by id.
const byId = <T extends { id: string }>(list: T[]) => new Map(list.map((item) => [item.id, item]));
const fromCents = (cents: number) => cents / 100;
const isoTime = (millis: number) => new Date(millis).toISOString();

interface OrderLine {
  id: string;
  tabId: string;
  drinkId: string;
  quantity: number;
  cents: number;
}

// The order line a waiting write adds, priced from the drinks list (as the
// service prices it from the drink); null for any other write, and for a
// walk-in line, which names no tab.
function addedLine(
  change: Change | null,
  isTab: (id: unknown) => boolean,
  drinks: Map<string, Drink>,
): OrderLine | null {
  if (change?.kind !== "add-order" && change?.kind !== "walk-in-or-order") return null;
  const tabId = change.kind === "add-order" ? change.tabId : String(change.body.tab_id ?? "");
  if (change.kind === "walk-in-or-order" && !isTab(tabId)) return null;
  const drink = drinks.get(String(change.body.drink_id));
  const quantity = Number(change.body.quantity ?? 1);
  return {
    id: String(change.body.id ?? ""),
    tabId,
    drinkId: String(change.body.drink_id ?? ""),
    quantity,
    cents: toCents(drink?.price) * quantity,
  };
}

function newTab(
  change: Extract<Change, { kind: "open-tab" }>,
  write: PendingWrite,
  ctx: OverlayContext,
): TabListEntry {
  const id = String(change.body.id);
  const customer = ctx.customers.find((candidate) => candidate.id === change.customerId);
  return {
    id,
    tab: {
      id,
      customer_id: change.customerId,
      bar_id: (change.body.bar_id as string | undefined) ?? null,
      status: "open",
      opened_at: isoTime(write.created),
      opened_by: write.userId ?? "",
      opened_by_name: ctx.userName,
      pinned: false,
      total_amount: 0,
      paid_amount: 0,
      closed_at: null,
    },
    customer_name: customer?.name ?? undefined,
    unpaid_balance: 0,
  };
}

function insertAfterPinned(entries: TabListEntry[], entry: TabListEntry): void {
  const at = entries.findIndex((candidate) => !candidate.tab.pinned);
  entries.splice(at === -1 ? entries.length : at, 0, entry);
}

function setTotals(entry: TabListEntry, totalCents: number, paidCents: number, when: number) {
  entry.tab.total_amount = fromCents(totalCents);
  entry.tab.paid_amount = fromCents(paidCents);
  entry.unpaid_balance = fromCents(Math.max(0, totalCents - paidCents));
  if (entry.tab.status === "open" && totalCents > 0 && paidCents >= totalCents) {
    entry.tab.status = "paid";
    entry.tab.closed_at = isoTime(when);
  }
}

// `knownLines`: order lines already on the service that a waiting removal
// may take away (from the last copy of their tab's orders).
export function overlayTabs(
  list: TabListEntry[],
  writes: PendingWrite[],
  ctx: OverlayContext,
  knownLines: OrderLine[] = [],
): TabListEntry[] {
  if (writes.length === 0) return list;
  const entries = list.map((entry) => ({ ...entry, tab: { ...entry.tab } }));
  const tabsById = new Map(entries.map((entry) => [entry.tab.id, entry]));
  const find = (id: unknown) => tabsById.get(String(id));
  const drinks = byId(ctx.drinks);
  const lines = byId(knownLines);
  for (const write of writes) {
    const change = changeOf(write);
    if (change?.kind === "open-tab") {
      const inScope = ctx.barId === null || change.body.bar_id === ctx.barId;
      if (inScope && change.body.id !== undefined && !find(change.body.id)) {
        const entry = newTab(change, write, ctx);
        insertAfterPinned(entries, entry);
        tabsById.set(entry.tab.id, entry);
      }
      continue;
    }
    const added = addedLine(change, (id) => find(id) !== undefined, drinks);
    let entry: TabListEntry | undefined;
    let totalDelta = 0;
    let paidDelta = 0;
    if (added) {
      lines.set(added.id, added);
      entry = find(added.tabId);
      totalDelta = added.cents;
    } else if (change?.kind === "remove-order") {
      const line = lines.get(change.orderId);
      entry = find(change.tabId);
      totalDelta = line ? -line.cents : 0;
    } else if (change?.kind === "payment") {
      entry = find(change.body.tab_id);
      paidDelta = toCents(change.body.amount);
    }
    if (!entry || entry.tab.status !== "open") continue;
    setTotals(
      entry,
      toCents(entry.tab.total_amount) + totalDelta,
      toCents(entry.tab.paid_amount) + paidDelta,
      write.created,
    );
  }
  return entries;
}

// Stock as the service will have it once the waiting writes arrive.
export function overlayDrinks(
  list: Drink[],
  writes: PendingWrite[],
  ctx: Pick<OverlayContext, "barId">,
  tabIds: Set<string>,
  knownLines: OrderLine[] = [],
): Drink[] {
  if (writes.length === 0) return list;
  const drinks = list.map((drink) => ({ ...drink }));
  const drinksById = byId(drinks);
  const find = (id: unknown) => drinksById.get(String(id));
  const lines = byId(knownLines);
  const moveStock = (id: unknown, units: number) => {
    const drink = find(id);
    if (drink) drink.stock = Math.max(0, Number(drink.stock ?? 0) + units);
  };
  for (const write of writes) {
    const change = changeOf(write);
    const added = addedLine(change, (id) => tabIds.has(String(id)), drinksById);
    if (added) {
      lines.set(added.id, added);
      moveStock(added.drinkId, -added.quantity);
    } else if (change?.kind === "remove-order") {
      const line = lines.get(change.orderId);
      if (line) moveStock(line.drinkId, line.quantity);
    } else if (change?.kind === "stock") {
      const drink = find(change.id);
      if (!drink) continue;
      const stock = Number(change.body.stock);
      const expected = change.body.expected_stock;
      if (expected === undefined) drink.stock = stock;
      else moveStock(change.id, stock - Number(expected));
    } else if (change?.kind === "change-drink") {
      const drink = find(change.id);
      if (drink) Object.assign(drink, change.body);
    } else if (change?.kind === "new-drink") {
      const inScope = (change.body.bar_id ?? null) === ctx.barId || ctx.barId === null;
      if (inScope && !find(change.body.id)) {
        const drink = { ...(change.body as Drink) };
        drinks.push(drink);
        drinksById.set(drink.id, drink);
      }
    }
  }
  return drinks;
}

export function overlayCustomers(list: Customer[], writes: PendingWrite[]): Customer[] {
  if (writes.length === 0) return list;
  const customers = list.map((customer) => ({ ...customer }));
  for (const write of writes) {
    const change = changeOf(write);
    if (change?.kind === "new-customer" && change.body.id !== undefined) {
      if (!customers.some((customer) => customer.id === change.body.id)) {
        customers.push({ ...(change.body as Customer) });
      }
    } else if (change?.kind === "change-customer") {
      const customer = customers.find((candidate) => candidate.id === change.id);
      if (customer) Object.assign(customer, change.body);
    }
  }
  return customers;
}

// A tab's orders with the waiting writes on it. `base` is the service's (or
// the last copy's) answer, or null for a tab the service has not seen yet.
export function overlayTabOrders(
  base: TabOrders | null,
  tabId: string,
  writes: PendingWrite[],
  ctx: OverlayContext,
): TabOrders | null {
  const tabs = overlayTabs(
    base ? [{ tab: base.tab, customer_name: base.customer_name ?? undefined }] : [],
    writes,
    ctx,
    linesOf(base),
  );
  const entry = tabs.find((candidate) => candidate.tab.id === tabId);
  if (!entry) return base;
  let orders = [...(base?.orders ?? [])];
  const drinks = byId(ctx.drinks);
  for (const write of writes) {
    const change = changeOf(write);
    const added = addedLine(change, (id) => id === tabId, drinks);
    if (added && added.tabId === tabId && !orders.some((line) => line.order.id === added.id)) {
      const drink = drinks.get(added.drinkId);
      orders.push({
        order: {
          id: added.id,
          tab_id: tabId,
          drink_id: added.drinkId,
          drink_name: drink?.name,
          quantity: added.quantity,
          unit_price: fromCents(toCents(drink?.price)),
          created_at: isoTime(write.created),
          created_by: write.userId ?? "",
        },
        drink_name: drink?.name,
      });
    } else if (change?.kind === "remove-order" && change.tabId === tabId) {
      orders = orders.filter((line) => line.order.id !== change.orderId);
    }
  }
  return { tab: entry.tab, customer_name: entry.customer_name ?? base?.customer_name, orders };
}

// The order lines of a tab's orders answer, for removals waiting on them.
export function linesOf(answer: TabOrders | null): OrderLine[] {
  return (answer?.orders ?? []).map(({ order }) => ({
    id: order.id,
    tabId: order.tab_id,
    drinkId: order.drink_id,
    quantity: order.quantity,
    cents: toCents(order.unit_price) * order.quantity,
  }));
}
