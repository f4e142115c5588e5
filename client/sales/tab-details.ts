// The tab details modal: one tab in full, opened from the Active Tabs panel
// and the Open Tabs page, with "+" to ring up another unit of an order, "-"
// and "✕" to remove one, and the way on to payment and the split bill.
import { addOrder, fetchTabOrders } from "../core/api";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { tabs } from "../core/list-state";
import { hideModal, showModal } from "../core/modals";
import { redrawTabsList } from "../core/navigation";
import { RequestError } from "../core/request-error";
import { showToast } from "../core/toast";
import { refreshTabs } from "../core/working-lists";
import { removeOrder } from "./order-removal";
import { openPaymentModal } from "./payment-modal";
import { showSplitTabModal } from "./split-bill";
import { refreshTabData, renderTabDetailsModal } from "./tab-details-view";
import {
  currentTabOrders,
  drinkNameOf,
  orderOf,
  setCurrentTab,
  setCurrentTabData,
} from "./tab-state";

const listed = (tabId: string) => tabs.find((entry) => entry.tab.id === tabId);

// Makes the tab current and shows it.
export async function showTabDetails(tabId: string | null | undefined): Promise<void> {
  if (!tabId || tabId === "undefined") {
    showToast("No tab available for this customer", "warning");
    return;
  }
  if (!listed(tabId)) await refreshTabs();
  const entry = listed(tabId);
  if (!entry) {
    showToast("Tab not found. Please refresh.", "error");
    return;
  }
  setCurrentTab(tabId);
  setCurrentTabData(null);
  redrawTabsList();
  const data = await fetchTabOrders(tabId).catch((error: unknown) => {
    console.error("Loading the tab's details failed", error);
    return null;
  });
  if (!data) {
    showToast("Failed to load tab details", "error");
    return;
  }
  setCurrentTabData(data);
  renderTabDetailsModal(entry, data);
  await showModal("tab-details");
}

// "+" rings up one more unit of the order's drink; "-" removes the order.
export async function changeOrderQty(tabId: string, orderId: string, delta: 1 | -1): Promise<void> {
  if (delta < 0) return removeOrder(tabId, orderId);
  const entry = currentTabOrders.find((candidate) => orderOf(candidate).id === orderId);
  if (!entry) return;
  try {
    await addOrder(tabId, { drink_id: orderOf(entry).drink_id, quantity: 1 });
  } catch (error) {
    const ownerOnly = error instanceof RequestError && error.status === 403;
    showToast(ownerOnly ? "Only the tab owner can add items" : "Failed to add item", "error");
    return;
  }
  showToast(`Added another ${drinkNameOf(entry) ?? ""}`, "success");
  await refreshTabData(tabId);
}

// "Close" and "×" keep the tab current.
function closeTabDetails(): void {
  setCurrentTabData(null);
  hideModal("tab-details");
}

export function setupTabDetails(): void {
  setHtml(
    document.getElementById("tab-details-modal-footer")!,
    html`<button type="button" class="btn" data-action="close">Close</button>
      <button type="button" class="btn" data-action="split">Split Bill</button>
      <button type="button" class="btn btn-primary" id="tab-details-pay-btn" data-action="pay">
        Process Payment
      </button>`,
  );
  const modal = document.getElementById("tab-details-modal")!;
  const ids = (button: HTMLElement) => [button.dataset.tabId!, button.dataset.orderId!] as const;
  bindActions(modal, {
    close: closeTabDetails,
    split: showSplitTabModal,
    pay: openPaymentModal,
    "qty-up": (button) => void changeOrderQty(...ids(button), 1),
    "qty-down": (button) => void changeOrderQty(...ids(button), -1),
    "remove-order": (button) => removeOrder(...ids(button)),
  });
  modal.querySelector(".modal-close")?.addEventListener("click", () => setCurrentTabData(null));
}
