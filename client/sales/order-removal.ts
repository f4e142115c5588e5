// Taking an order off a tab (`removeOrder`): always the whole order, after a
// supervisor's approval where the removal rule asks for one; the approval
// token travels with the removal so the service can check it.
import { logActivity } from "../core/activity-log";
import { deleteOrder } from "../core/api";
import { showToast } from "../core/toast";
import { requestRemoval } from "./removal-rule";
import { refreshViewsOfTab } from "./tab-details-view";
import { currentTabOrders, drinkNameOf, orderOf } from "./tab-state";

// The removal waiting for approval; a later request replaces it.
let pendingRemoval: { tabId: string; orderId: string } | null = null;

export function removeOrder(tabId: string, orderId: string): void {
  pendingRemoval = { tabId, orderId };
  requestRemoval(executePendingRemoveOrder);
}

export function executePendingRemoveOrder(approvalToken: string | null): void {
  const removal = pendingRemoval;
  pendingRemoval = null;
  if (removal) void executeOrderRemoval(removal.tabId, removal.orderId, approvalToken);
}

export async function executeOrderRemoval(
  tabId: string,
  orderId: string,
  approvalToken: string | null,
): Promise<void> {
  const entry = currentTabOrders.find((candidate) => orderOf(candidate).id === orderId);
  const drinkName = entry ? drinkNameOf(entry) : undefined;
  try {
    await deleteOrder(tabId, orderId, approvalToken);
  } catch (error) {
    console.error("Removing the order failed", error);
    showToast("Failed to remove item", "error");
    return;
  }
  showToast("Item removed", "success");
  logActivity(`Removed order: ${drinkName ?? orderId}`, "order", orderId, drinkName ?? "Unknown");
  await refreshViewsOfTab(tabId);
}
