// The working lists every page draws from, each replaced whole by its setter.
// A leaf, so that readers anywhere can use the lists without import cycles;
// loading them is `working-lists`' job.
import type { Bar } from "../records/bar";
import type { Customer, Drink, WarehouseItem } from "../records/catalogue";
import type { TabListEntry } from "../records/tab";

export let customers: Customer[] = [];
export let drinks: Drink[] = [];
export let tabs: TabListEntry[] = [];
export let warehouseItems: WarehouseItem[] = [];
export let bars: Bar[] = [];

export function setCustomers(list: Customer[]): void {
  customers = list;
}
export function setDrinks(list: Drink[]): void {
  drinks = list;
}
export function setTabs(list: TabListEntry[]): void {
  tabs = list;
}
export function setWarehouseItems(list: WarehouseItem[]): void {
  warehouseItems = list;
}
export function setBars(list: Bar[]): void {
  bars = list;
}
