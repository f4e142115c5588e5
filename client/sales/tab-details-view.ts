// Drawing the tab details modal, and bringing it, the Active Tabs panel and
// the drinks up to date after a tab's orders changed.
import { fetchTabOrders } from "../core/api";
import { formatCurrency } from "../core/currency";
import { html, setHtml, type SafeHtml } from "../core/html";
import { tabs } from "../core/list-state";
import type { TabOrders } from "../core/pending-overlay";
import { can } from "../core/roles";
import { currentUser } from "../core/session-state";
import type { TabListEntry } from "../records/tab";
import { refreshTabs } from "../core/working-lists";
import { reloadDrinks } from "../core/drinks-reload";
import { centsToAmount, toCents } from "./money";
import { customerNameOf, initialOf } from "./open-tabs";
import { tabFigures } from "./tab-figures";
import {
  drinkNameOf,
  orderOf,
  setCurrentTabData,
  setCurrentTabOrders,
  type OrderEntry,
} from "./tab-state";

// Owing shows as a minus; an overpaid tab shows what it is over, unsigned.
export function balanceText(balanceCents: number): string {
  const shown = formatCurrency(centsToAmount(Math.abs(balanceCents)));
  return balanceCents > 0 ? `-${shown}` : shown;
}

// The "-", "+" and "✕" of an order line, carrying the ids they act on.
function orderButton(action: string, label: string, tabId: string, orderId: string): SafeHtml {
  const removes = action === "remove-order";
  return html`<button
    type="button"
    class="${removes ? "remove-btn" : "qty-btn"}"
    title="${removes ? "Remove item" : ""}"
    data-action="${action}"
    data-tab-id="${tabId}"
    data-order-id="${orderId}"
  >
    ${label}
  </button>`;
}

// The service prices each unit; a line comes to its unit price times its
// quantity.
function orderRow(entry: OrderEntry, tabId: string): SafeHtml {
  const order = orderOf(entry);
  const quantity = Number(order.quantity) || 1;
  const unitCents = toCents(order.unit_price);
  return html`<div class="details-order">
    <span class="details-order-icon">🍺</span>
    <div class="details-order-name">
      <div>${drinkNameOf(entry) ?? ""}</div>
      <div class="muted">${formatCurrency(centsToAmount(unitCents))} each</div>
    </div>
    <div class="qty-control">
      ${orderButton("qty-down", "-", tabId, order.id)}
      <span class="qty-value">${quantity}</span>
      ${orderButton("qty-up", "+", tabId, order.id)}
    </div>
    <span class="details-order-price">${formatCurrency(centsToAmount(unitCents * quantity))}</span>
    ${orderButton("remove-order", "✕", tabId, order.id)}
  </div>`;
}

export function renderTabDetailsModal(entry: TabListEntry | undefined, data: TabOrders): void {
  setCurrentTabOrders(data.orders ?? []);
  const tab = data.tab;
  const name = customerNameOf({ tab, customer_name: data.customer_name ?? entry?.customer_name });
  const { totalCents, paidCents, balanceCents } = tabFigures(data);
  setHtml(
    document.getElementById("tab-details-modal-body")!,
    html`<div class="details-head">
        <span class="avatar details-avatar">${initialOf(name)}</span>
        <div class="details-who">
          <div class="details-name">${name}</div>
          <span class="details-status">${tab.status ?? ""}</span>
        </div>
        <div class="details-opened">
          <div class="muted">Opened</div>
          <div>${String(tab.opened_at ?? "").slice(0, 10)}</div>
        </div>
      </div>
      <div class="details-summary">
        <div class="payment-row">
          <span>Subtotal</span><span>${formatCurrency(centsToAmount(totalCents))}</span>
        </div>
        <div class="payment-row">
          <span>Paid</span><span class="paid">${formatCurrency(centsToAmount(paidCents))}</span>
        </div>
        <div class="payment-row payment-balance">
          <span>Balance</span><span id="details-balance">${balanceText(balanceCents)}</span>
        </div>
      </div>
      <h4 class="details-heading">ORDER ITEMS</h4>
      <div class="details-orders">
        ${orderRows(data.orders ?? [], tab.id)}
      </div>`,
  );
  const pay = document.getElementById("tab-details-pay-btn");
  if (pay) pay.hidden = !can(currentUser?.role, "canProcessPayments");
}

function orderRows(entries: OrderEntry[], tabId: string): SafeHtml | SafeHtml[] {
  if (entries.length === 0) return html`<div class="muted">No items in this tab</div>`;
  return entries.map((entry) => orderRow(entry, tabId));
}

// After an order was added or removed: the modal's content, the panel
// with the current tab's orders, and the drinks with the service's stock.
// A failure leaves the views as they were.
export async function refreshViewsOfTab(tabId: string): Promise<void> {
  try {
    const data = await fetchTabOrders(tabId);
    if (data) {
      setCurrentTabData(data);
      renderTabDetailsModal(
        tabs.find((entry) => entry.tab.id === tabId),
        data,
      );
    }
    await refreshTabs();
    await reloadDrinks();
  } catch (error) {
    console.error("Bringing the tab's views up to date failed", error);
  }
}

// The same, for a tab still in the tab list.
export async function refreshTabData(tabId: string): Promise<void> {
  if (!tabs.some((entry) => entry.tab.id === tabId)) return;
  await refreshViewsOfTab(tabId);
}
