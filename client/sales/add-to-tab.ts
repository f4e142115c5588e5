// Putting one unit of a drink on the current tab (`addToTab`): the service
// prices the order and takes it from stock; the till then shows the
// service's tab and stock.
import { logActivity } from "../core/activity-log";
import { addOrder } from "../core/api";
import { formatCurrency } from "../core/currency";
import { drinks } from "../core/list-state";
import { showModal } from "../core/modals";
import { RequestError } from "../core/request-error";
import type { OfflineMarker } from "../core/service-client";
import type { Tab } from "../records/tab";
import { showToast } from "../core/toast";
import { refreshTabs } from "../core/working-lists";
import { reloadDrinks } from "../core/drinks-reload";
import { currentTab, type Order } from "./tab-state";
import { loadTabOrders, showAddedOrder } from "./tabs-panel";

// The service's answer to an order: the order and the tab's new totals.
interface AddedOrder {
  order?: Order;
  tab?: Tab;
}
import { availableQuantity } from "./walk-in-state";

// True when the order was recorded (or queued offline).
export async function addToTab(drinkId: string): Promise<boolean> {
  const tabId = currentTab;
  if (!tabId) {
    showToast("Please select or create a tab first", "warning");
    void showModal("tab");
    return false;
  }
  const drink = drinks.find((candidate) => candidate.id === drinkId);
  if (!drink || availableQuantity(drink) <= 0) {
    showToast("Item not available", "error");
    return false;
  }
  let answer: AddedOrder | OfflineMarker;
  try {
    answer = (await addOrder(tabId, { drink_id: drink.id, quantity: 1 })) as AddedOrder;
  } catch (error) {
    const ownerOnly = error instanceof RequestError && error.status === 403;
    showToast(
      ownerOnly ? "Only the tab owner can add items right now" : "Failed to add item",
      "error",
    );
    return false;
  }
  const name = drink.name ?? "";
  showToast(`Added ${name}`, "success");
  logActivity(`Added order: ${name}`, "order", tabId, `${name} - ${formatCurrency(drink.price)}`);
  // The new line shows under the tab at once; the whole list follows.
  if ("order" in answer && answer.order) {
    showAddedOrder(tabId, { order: answer.order, drink_name: name }, answer.tab?.total_amount);
  } else {
    await loadTabOrders(tabId);
  }
  await refreshTabs();
  await reloadDrinks();
  return true;
}
