// A drink found by its barcode, by camera or typed, goes onto the current
// tab whichever mode the POS screen is in; the walk-in cart is left alone.
import type { Drink } from "../records/catalogue";
import { showToast } from "../core/toast";
import { addToTab } from "./add-to-tab";
import { currentTab } from "./tab-state";

export async function addScannedDrink(drink: Drink): Promise<void> {
  if (!currentTab) {
    showToast("Select a tab first", "warning");
    return;
  }
  if (await addToTab(drink.id)) showToast(`${drink.name ?? ""} added`, "success");
}
