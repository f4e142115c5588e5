// The working lists every page draws from, each replaced whole by a fetch.
import type { Bar } from "../records/bar";
import type { Customer, Drink, WarehouseItem } from "../records/catalogue";
import type { TabListEntry } from "../records/tab";
import { fetchBars, fetchCustomers, fetchDrinks, fetchTabs, fetchWarehouse } from "./api";
import { restoreCurrentBar } from "./bars";
import { redrawTabsList } from "./navigation";

export let customers: Customer[] = [];
export let drinks: Drink[] = [];
export let tabs: TabListEntry[] = [];
export let warehouseItems: WarehouseItem[] = [];
export let bars: Bar[] = [];

export function setTabs(list: TabListEntry[]): void {
  tabs = list;
}
export function setBars(list: Bar[]): void {
  bars = list;
}

// Reads the five lists at once (drinks and tabs for the bar current when the
// load starts), then restores the saved bar and redraws. Never fails.
export async function loadAllData(): Promise<void> {
  const [customerList, drinkList, tabList, warehouseList, barList] = await Promise.all([
    fetchCustomers(),
    fetchDrinks(),
    fetchTabs(),
    fetchWarehouse(),
    fetchBars(),
  ]);
  try {
    customers = customerList;
    drinks = drinkList;
    tabs = tabList;
    warehouseItems = warehouseList;
    bars = barList;
    restoreCurrentBar(barList);
    redrawTabsList();
  } catch (error) {
    console.error("Finishing the data load failed", error);
  }
}

export async function refreshTabs(): Promise<void> {
  tabs = await fetchTabs();
  redrawTabsList();
}
