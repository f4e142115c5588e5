// The "Active Tabs" panel of the frame's right-hand column: the open tabs,
// the current one marked, and the current tab's orders under its row.
import { fetchTabOrders } from "../core/api";
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { tabs } from "../core/list-state";
import { showToast } from "../core/toast";
import { refreshTabs } from "../core/working-lists";
import type { TabListEntry } from "../records/tab";
import { centsToAmount, toCents } from "./money";
import { customerNameOf, initialOf, openTabsInOrder } from "./open-tabs";
import { currentTab, drinkNameOf, orderOf, setCurrentTab, type OrderEntry } from "./tab-state";

// What the panel hands on to the tab details modal and the removal rule.
export interface TabsPanelActions {
  showTabDetails: (tabId: string) => void;
  removeOrder: (tabId: string, orderId: string) => void;
}

let actions: TabsPanelActions | null = null;
// The rows last drawn: a drawing that would put up the same rows leaves
// them (and the orders under the current one) in place, so that the panel
// costs nothing on page switches and unchanged live updates.
let drawnRows = "";
// Each drawing of the orders is numbered; an answer that arrives after a
// newer drawing began is dropped.
let ordersDrawing = 0;

const tabList = () => document.getElementById("tab-list");

function renderTabRow(entry: TabListEntry): SafeHtml {
  const tab = entry.tab;
  const name = customerNameOf(entry);
  const balance = Number(entry.unpaid_balance ?? 0);
  return html`<div
    class="tab-item ${tab.id === currentTab ? "active" : ""} ${tab.pinned ? "pinned" : ""}"
    data-action="select-tab"
    data-tab-id="${tab.id}"
  >
    <div class="tab-row">
      <span class="avatar">${initialOf(entry.customer_name)}</span>
      <div class="tab-info">
        <div class="tab-name">
          ${name}
          <span class="pin-mark" title="${tab.pinned ? "Pinned" : "Unpinned"}"
            >${tab.pinned ? "📌" : "🔒"}</span
          >
        </div>
        ${
          balance > 0
            ? html`<div class="tab-balance">Balance: ${formatCurrency(balance)}</div>`
            : ""
        }
      </div>
      <span class="status-badge open" data-action="details" data-tab-id="${tab.id}">OPEN</span>
      <span class="tab-total">${formatCurrency(tab.total_amount)}</span>
    </div>
    <div class="tab-orders"></div>
  </div>`;
}

export function renderTabsList(): void {
  const list = tabList();
  if (!list) return;
  const open = openTabsInOrder(tabs);
  const rows =
    open.length === 0
      ? html`<div class="empty-tabs">No active tabs</div>`
      : html`${open.map(renderTabRow)}`;
  if (rows.text !== drawnRows || !list.hasChildNodes()) {
    drawnRows = rows.text;
    setHtml(list, rows);
  }
  if (currentTab) void loadTabOrders(currentTab);
}

function renderOrderLine(tabId: string, entry: OrderEntry): SafeHtml {
  const order = orderOf(entry);
  return html`<div class="tab-order">
    <span class="tab-order-name">${drinkNameOf(entry)} x${order.quantity}</span>
    <span class="tab-order-price"
      >${formatCurrency(centsToAmount(toCents(order.unit_price) * Number(order.quantity ?? 1)))}</span
    >
    <button
      type="button"
      class="tab-order-remove"
      title="Remove item"
      data-action="remove-order"
      data-tab-id="${tabId}"
      data-order-id="${order.id}"
    >
      ✕
    </button>
  </div>`;
}

function rowOf(tabId: string): HTMLElement | null {
  const rows = tabList()?.querySelectorAll<HTMLElement>(".tab-item") ?? [];
  return [...rows].find((row) => row.dataset.tabId === tabId) ?? null;
}

export function renderTabOrders(tabId: string, orders: OrderEntry[], total: unknown): void {
  const row = rowOf(tabId);
  if (!row) return;
  setHtml(
    row.querySelector(".tab-orders")!,
    orders.length === 0
      ? html`<div class="muted">No orders yet</div>`
      : html`${orders.map((entry) => renderOrderLine(tabId, entry))}`,
  );
  row.querySelector(".tab-total")!.textContent = formatCurrency(total);
}

// Shows an order the service just took under its tab's row, before the
// tab's whole list is read again.
export function showAddedOrder(tabId: string, entry: OrderEntry, total: unknown): void {
  const block = rowOf(tabId)?.querySelector(".tab-orders");
  if (!block) return;
  block.querySelector(".muted")?.remove();
  block.insertAdjacentHTML("beforeend", renderOrderLine(tabId, entry).text);
  rowOf(tabId)!.querySelector(".tab-total")!.textContent = formatCurrency(total);
}

export async function loadTabOrders(tabId: string): Promise<void> {
  const drawing = ++ordersDrawing;
  try {
    const answer = await fetchTabOrders(tabId);
    if (drawing !== ordersDrawing || !answer?.orders) return;
    renderTabOrders(tabId, answer.orders, answer.tab?.total_amount);
  } catch (error) {
    console.warn("Loading the tab's orders failed", error);
  }
}

// Makes the tab current and draws the panel with its orders.
export function makeTabCurrent(tabId: string): void {
  setCurrentTab(tabId);
  renderTabsList();
}

export function selectTab(tabId: string): void {
  makeTabCurrent(tabId);
  const entry = tabs.find((candidate) => candidate.tab?.id === tabId);
  if (entry) showToast(`Selected: ${customerNameOf(entry)}`, "success");
}

export async function refreshTabsWithToast(): Promise<void> {
  await refreshTabs();
  showToast("Tabs refreshed", "success");
}

export function setupTabsPanel(panelActions: TabsPanelActions): void {
  actions = panelActions;
  const panel = document.getElementById("right-sidebar");
  if (!panel) return;
  bindActions(panel, {
    "select-tab": (row) => selectTab(row.dataset.tabId!),
    details: (badge) => actions?.showTabDetails(badge.dataset.tabId!),
    "remove-order": (button) =>
      actions?.removeOrder(button.dataset.tabId!, button.dataset.orderId!),
    refresh: () => void refreshTabsWithToast(),
  });
}
