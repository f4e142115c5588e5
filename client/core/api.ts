// Thin wrappers over the request path, one per endpoint the pages use. List
// readers yield an empty list on failure; writers let the error through.
import type { Bar } from "../records/bar";
import type { Customer, Drink, WarehouseItem } from "../records/catalogue";
import type { TabListEntry } from "../records/tab";
import type { User } from "../records/user";
import { scopedBarId } from "./bars";
import { fetchAPI } from "./service-client";
import { currentUser } from "./session-state";

async function readList<T>(endpoint: string): Promise<T[]> {
  try {
    const answer = await fetchAPI<T[]>(endpoint);
    return Array.isArray(answer) ? answer : [];
  } catch (error) {
    console.error(`Reading ${endpoint.split("?")[0]} failed`, error);
    return [];
  }
}

function withQuery(path: string, query: Record<string, string | null>): string {
  const parts = Object.entries(query)
    .filter(([, value]) => value !== null)
    .map(([key, value]) => `${key}=${encodeURIComponent(value!)}`);
  return parts.length > 0 ? `${path}?${parts.join("&")}` : path;
}

const post = (body: unknown) => ({ method: "POST", body: JSON.stringify(body) });
const put = (body: unknown) => ({ method: "PUT", body: JSON.stringify(body) });
const remove = { method: "DELETE" };

export const fetchCustomers = () => readList<Customer>("/customers");
export const fetchDrinks = () => readList<Drink>(withQuery("/drinks", { bar_id: scopedBarId() }));
// Servers see only the tabs they serve.
export const fetchTabs = () =>
  readList<TabListEntry>(
    withQuery("/tabs", {
      bar_id: scopedBarId(),
      served_by: currentUser?.role === "server" ? currentUser.id : null,
    }),
  );
export const fetchWarehouse = () => readList<WarehouseItem>("/warehouse");
export const fetchTransferHistory = () => readList<unknown>("/warehouse/transfers");
export const fetchUsers = () => readList<User>("/users");
export const fetchBars = () => readList<Bar>("/bars");

export const createCustomer = (data: object) => fetchAPI("/customers", post(data));
export const updateCustomer = (id: string, data: object) => fetchAPI(`/customers/${id}`, put(data));
export const createTab = (data: { customer_id: string }) =>
  fetchAPI(`/customers/${data.customer_id}/open-tab`, post({ ...data, ...barBody() }));
export const addOrder = (tabId: string, data: object) =>
  fetchAPI(`/tabs/${tabId}/orders`, post(data));
export const deleteOrder = (tabId: string, orderId: string) =>
  fetchAPI(`/tabs/${tabId}/orders/${orderId}`, remove);
export const createDrink = (data: object) => fetchAPI("/drinks", post(data));
export const updateDrink = (id: string, data: object) => fetchAPI(`/drinks/${id}`, put(data));
export const createWarehouseItem = (data: object) => fetchAPI("/warehouse", post(data));
export const updateWarehouseItem = (id: string, data: object) =>
  fetchAPI(`/warehouse/${id}`, put(data));
export const deleteWarehouseItem = (id: string) => fetchAPI(`/warehouse/${id}`, remove);
export const transferWarehouseStock = (data: object) => fetchAPI("/warehouse/transfer", post(data));
export const createUser = (data: object) => fetchAPI("/users", post(data));
export const deleteUser = (id: string) => fetchAPI(`/users/${id}`, remove);
export const saveSetting = (key: string, value: string) =>
  fetchAPI(`/settings/${key}`, put({ value }));

function barBody(): { bar_id?: string } {
  const barId = scopedBarId();
  return barId ? { bar_id: barId } : {};
}
