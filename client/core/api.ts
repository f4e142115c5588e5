// Thin wrappers over the request path, one per endpoint the pages use. List
// readers never fail: they answer the service's list, or its last good copy
// while the service cannot be reached, with the writes still waiting in the
// offline queue shown on it; writers let the error through.
import type { Bar } from "../records/bar";
import type { Customer, Drink, WarehouseItem } from "../records/catalogue";
import type { TabListEntry } from "../records/tab";
import type { User } from "../records/user";
import { scopedBarId } from "./current-bar";
import { cachedCopy, readThroughCache } from "./list-cache";
import { customers, drinks, tabs } from "./list-state";
import {
  linesOf,
  overlayCustomers,
  overlayDrinks,
  overlayTabOrders,
  overlayTabs,
  type OverlayContext,
  type PendingWrite,
  type TabOrders,
} from "./pending-overlay";
import { isUnreachable, RequestError } from "./request-error";
import { fetchAPI, IDEMPOTENCY_HEADER, sendToService } from "./service-client";
import { currentUser } from "./session-state";
import { pendingWrites } from "./sync-queue";

async function readList<T>(endpoint: string): Promise<T[]> {
  try {
    const answer = await readThroughCache<T[]>(endpoint);
    return Array.isArray(answer) ? answer : [];
  } catch (error) {
    console.error(`Reading ${endpoint.split("?")[0]} failed`, error);
    return [];
  }
}

// Lists read together (the first load reads three at once) share one read
// of the queue.
let readingQueue: Promise<PendingWrite[]> | null = null;

function waitingWrites(): Promise<PendingWrite[]> {
  readingQueue ??= pendingWrites(currentUser?.business_id)
    .catch((error) => {
      console.error("Reading the offline queue failed", error);
      return [];
    })
    .finally(() => {
      readingQueue = null;
    });
  return readingQueue;
}

export function withQuery(path: string, query: Record<string, string | null>): string {
  const parts = Object.entries(query)
    .filter(([, value]) => value !== null)
    .map(([key, value]) => `${key}=${encodeURIComponent(value!)}`);
  return parts.length > 0 ? `${path}?${parts.join("&")}` : path;
}

const post = (body: unknown) => ({ method: "POST", body: JSON.stringify(body) });
const put = (body: unknown) => ({ method: "PUT", body: JSON.stringify(body) });
const remove = { method: "DELETE" };

// An id for a record the till creates, for callers that need to know it
// before the service has seen the record (a tab opened offline).
export const newRecordId = () => crypto.randomUUID();

function overlayContext(drinkList: Drink[], customerList: Customer[]): OverlayContext {
  return {
    drinks: drinkList,
    customers: customerList,
    barId: scopedBarId(),
    userName: currentUser?.name ?? "",
  };
}

// Tabs known here: listed, or opened by a waiting write.
function knownTabIds(writes: PendingWrite[]): Set<string> {
  const ids = new Set(tabs.map((entry) => entry.tab.id));
  for (const write of writes) {
    if (write.path?.endsWith("/open-tab")) ids.add(String((write.data as { id?: unknown }).id));
  }
  return ids;
}

// Order lines already on the service that waiting removals take away.
async function linesAwaitingRemoval(writes: PendingWrite[]) {
  const tabIds = new Set(
    writes
      .filter((write) => write.method === "DELETE" && write.path?.includes("/orders/"))
      .map((write) => write.path!.split("/")[2]),
  );
  const answers = await Promise.all(
    [...tabIds].map((tabId) => cachedCopy<TabOrders>(`/tabs/${tabId}/orders`)),
  );
  return answers.flatMap(linesOf);
}

export async function fetchCustomers(): Promise<Customer[]> {
  const [list, writes] = await Promise.all([readList<Customer>("/customers"), waitingWrites()]);
  return overlayCustomers(list, writes);
}

export async function fetchDrinks(): Promise<Drink[]> {
  const endpoint = withQuery("/drinks", { bar_id: scopedBarId() });
  const [list, writes] = await Promise.all([readList<Drink>(endpoint), waitingWrites()]);
  const lines = await linesAwaitingRemoval(writes);
  return overlayDrinks(list, writes, { barId: scopedBarId() }, knownTabIds(writes), lines);
}

// Servers see only the tabs they serve. Waiting orders are priced from
// `drinkList` (the drinks being read alongside, at the first load).
export async function fetchTabs(
  drinkList: Drink[] | Promise<Drink[]> = drinks,
  customerList: Customer[] | Promise<Customer[]> = customers,
): Promise<TabListEntry[]> {
  const endpoint = withQuery("/tabs", {
    bar_id: scopedBarId(),
    served_by: currentUser?.role === "server" ? currentUser.id : null,
  });
  const [list, writes, priced, named] = await Promise.all([
    readList<TabListEntry>(endpoint),
    waitingWrites(),
    drinkList,
    customerList,
  ]);
  const lines = await linesAwaitingRemoval(writes);
  return overlayTabs(list, writes, overlayContext(priced, named), lines);
}

// A tab with its order lines; a tab opened offline is answered from the
// waiting writes alone. Null when neither the service nor the till knows it.
export async function fetchTabOrders(tabId: string): Promise<TabOrders | null> {
  const writes = await waitingWrites();
  let base: TabOrders | null = null;
  try {
    base = await readThroughCache<TabOrders>(`/tabs/${tabId}/orders`);
  } catch (error) {
    // Not on the service yet (or unreachable without a copy): the waiting
    // writes may still know the tab.
    const notYetThere = error instanceof RequestError && error.status === 404;
    if (!notYetThere && !isUnreachable(error)) throw error;
  }
  return overlayTabOrders(base, tabId, writes, {
    ...overlayContext(drinks, customers),
    barId: null,
  });
}

export const fetchWarehouse = () => readList<WarehouseItem>("/warehouse");
export const fetchTransferHistory = () => readList<unknown>("/warehouse/transfers");
export const fetchUsers = () => readList<User>("/users");
export const fetchBars = () => readList<Bar>("/bars");

export const createCustomer = (data: object) => fetchAPI("/customers", post(data));
export const updateCustomer = (id: string, data: object) => fetchAPI(`/customers/${id}`, put(data));
export const deleteCustomer = (id: string) => fetchAPI(`/customers/${id}`, remove);
export const createTab = (data: { customer_id: string; id?: string }) =>
  fetchAPI(`/customers/${data.customer_id}/open-tab`, post({ ...data, ...barBody() }));
export const updateTab = (tabId: string, data: { pinned: boolean }) =>
  fetchAPI(`/tabs/${tabId}`, put(data));
export const addOrder = (tabId: string, data: object) =>
  fetchAPI(`/tabs/${tabId}/orders`, post(data));
// A change a supervisor approved (a removal, a price override) carries the
// service's single-use token.
const approved = (approvalToken?: string | null): Record<string, string> =>
  approvalToken ? { "X-Supervisor-Approval": approvalToken } : {};
export const deleteOrder = (tabId: string, orderId: string, approvalToken?: string | null) =>
  fetchAPI(`/tabs/${tabId}/orders/${orderId}`, { ...remove, headers: approved(approvalToken) });
export const recordPayment = (data: object) => fetchAPI("/payments", post(data));
// A write sent again after a failed attempt keeps the key of its first one.
const keyed = (idempotencyKey?: string) =>
  idempotencyKey ? { headers: { [IDEMPOTENCY_HEADER]: idempotencyKey } } : {};

export const recordWalkInLine = (
  data: object,
  idempotencyKey?: string,
  approvalToken?: string | null,
) =>
  fetchAPI("/orders", {
    ...post(data),
    headers: { ...keyed(idempotencyKey).headers, ...approved(approvalToken) },
  });
export const createDrink = (data: object) => fetchAPI("/drinks", post(data));
export const updateDrink = (id: string, data: object) => fetchAPI(`/drinks/${id}`, put(data));
export const updateDrinkStock = (
  id: string,
  data: { stock: number; expected_stock?: number },
  idempotencyKey?: string,
) => fetchAPI(`/drinks/${id}/stock`, { ...put(data), ...keyed(idempotencyKey) });
export const updateDrinkBarcode = (id: string, barcode: string) =>
  fetchAPI(`/drinks/${id}/barcode`, put({ barcode }));
// Never queued offline: the answer (a 409 names the orders that keep the
// drink) must be read now.
export const sendDrinkDeletion = (id: string) => sendToService(`/drinks/${id}`, remove);
export const createWarehouseItem = (data: object) => fetchAPI("/warehouse", post(data));
export const updateWarehouseItem = (id: string, data: object) =>
  fetchAPI(`/warehouse/${id}`, put(data));
// Never queued offline: the import shows what each row became.
export const importWarehouseItems = (items: object[], idempotencyKey: string) =>
  fetchAPI("/warehouse/import", { ...post({ items }), ...keyed(idempotencyKey) });
export const deleteWarehouseItem = (id: string) => fetchAPI(`/warehouse/${id}`, remove);
export const transferWarehouseStock = (data: object) => fetchAPI("/warehouse/transfer", post(data));
export const createUser = (data: object) => fetchAPI("/users", post(data));
export const deleteUser = (id: string) => fetchAPI(`/users/${id}`, remove);
export const createBar = (data: object) => fetchAPI("/bars", post(data));
export const updateBar = (id: string, data: object) => fetchAPI(`/bars/${id}`, put(data));
export const deleteBar = (id: string) => fetchAPI(`/bars/${id}`, remove);
export const saveSetting = (key: string, value: string) =>
  fetchAPI(`/settings/${key}`, put({ value }));
export const updateUser = (id: string, data: object) => fetchAPI(`/users/${id}`, put(data));

function barBody(): { bar_id?: string } {
  const barId = scopedBarId();
  return barId ? { bar_id: barId } : {};
}
