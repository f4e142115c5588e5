// Loading the working lists every page draws from, each replaced whole.
import { fetchBars, fetchCustomers, fetchDrinks, fetchTabs, fetchWarehouse } from "./api";
import { restoreCurrentBar } from "./current-bar";
import { setBars, setCustomers, setDrinks, setTabs, setWarehouseItems } from "./list-state";
import { redrawTabsList } from "./navigation";

// Reads the five lists at once (drinks and tabs for the bar current when the
// load starts), then restores the saved bar and redraws. Never fails.
export async function loadAllData(): Promise<void> {
  const drinksLoading = fetchDrinks();
  const customersLoading = fetchCustomers();
  const [customerList, drinkList, tabList, warehouseList, barList] = await Promise.all([
    customersLoading,
    drinksLoading,
    fetchTabs(drinksLoading, customersLoading),
    fetchWarehouse(),
    fetchBars(),
  ]);
  try {
    setCustomers(customerList);
    setDrinks(drinkList);
    setTabs(tabList);
    setWarehouseItems(warehouseList);
    setBars(barList);
    restoreCurrentBar(barList);
    redrawTabsList();
  } catch (error) {
    console.error("Finishing the data load failed", error);
  }
}

export async function refreshTabs(): Promise<void> {
  setTabs(await fetchTabs());
  redrawTabsList();
}
