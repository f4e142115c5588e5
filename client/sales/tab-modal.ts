// The tab modal: open a tab for a bartender, waiter or table chosen in the
// customer picker, or added on the spot with the quick-add form. One open
// tab per customer per day: a customer's tab of today is selected instead.
import { logActivity } from "../core/activity-log";
import { createCustomer, createTab, fetchCustomers, newRecordId } from "../core/api";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { customers, setCustomers, tabs } from "../core/list-state";
import { hideModal, registerModalPreparer } from "../core/modals";
import { RequestError } from "../core/request-error";
import { currentUser } from "../core/session-state";
import { showToast } from "../core/toast";
import { refreshTabs } from "../core/working-lists";
import {
  bindCustomerPicker,
  populateCustomerDropdown,
  resetCustomerPicker,
} from "../backoffice/customer-picker";
import { initialOf, openTabToday } from "./open-tabs";
import { makeTabCurrent, selectTab } from "./tabs-panel";

const DEFAULT_CREDIT_LIMIT = 100;

// A server opens tabs only in their own customer record's name.
let serverCustomerId: string | null = null;
let opening = false;

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T | null;

function customerName(customerId: string): string {
  return customers.find((customer) => customer.id === customerId)?.name || customerId;
}

// The tab of today already open for the customer becomes current instead.
function selectTodaysTab(customerId: string, name: string): boolean {
  const existing = openTabToday(tabs, customerId);
  if (!existing) return false;
  makeTabCurrent(existing.tab.id);
  hideModal("tab");
  showToast(`${name} already has an open tab today`, "info");
  return true;
}

// The service keeps the same rule: its refusal names the tab already open.
async function selectRefusedTab(error: unknown, customerId: string, name: string) {
  if (!(error instanceof RequestError) || error.status !== 409) return false;
  await refreshTabs();
  return selectTodaysTab(customerId, name);
}

async function openTabFor(customerId: string, name: string, opened: string): Promise<boolean> {
  if (selectTodaysTab(customerId, name)) return true;
  const id = newRecordId();
  try {
    await createTab({ customer_id: customerId, id });
  } catch (error) {
    if (await selectRefusedTab(error, customerId, name)) return true;
    showToast("Failed to open tab", "error");
    return false;
  }
  showToast(opened, "success");
  hideModal("tab");
  logActivity(`Opened tab for: ${name}`, "tab", id, name);
  await refreshTabs();
  selectTab(id);
  return true;
}

export async function handleCreateTab(): Promise<void> {
  const dropdown = byId<HTMLSelectElement>("tab-customer-select");
  if (!dropdown) return showToast("Tab form not ready", "error");
  const customerId = serverCustomerId ?? dropdown.value;
  if (!customerId) return showToast("Please select a customer", "error");
  await whileOpening("open-tab-btn", () =>
    openTabFor(customerId, customerName(customerId), "Tab opened"),
  );
}

export function handleCreateTabForCustomer(customerId: string, name: string): Promise<boolean> {
  return openTabFor(customerId, name, `Tab opened for ${name}`);
}

// One opening at a time: a second press while the first is under way does
// nothing.
async function whileOpening(buttonId: string, open: () => Promise<unknown>): Promise<void> {
  if (opening) return;
  opening = true;
  const button = byId<HTMLButtonElement>(buttonId);
  if (button) button.disabled = true;
  try {
    await open();
  } finally {
    opening = false;
    if (button) button.disabled = false;
  }
}

function resetQuickAdd(): void {
  byId<HTMLInputElement>("quick-add-name")!.value = "";
  byId<HTMLInputElement>("quick-add-phone")!.value = "";
  byId<HTMLSelectElement>("quick-add-trust")!.value = "1";
}

export function toggleQuickAdd(show = true): void {
  byId("quick-add-form")!.hidden = !show;
  byId("quick-add-toggle")!.hidden = show;
  if (show) byId("quick-add-name")!.focus();
  else resetQuickAdd();
}

export async function quickAddCustomer(): Promise<void> {
  const nameField = byId<HTMLInputElement>("quick-add-name")!;
  const name = nameField.value.trim();
  if (!name) {
    showToast("Please enter a name or table", "error");
    nameField.focus();
    return;
  }
  const phone = byId<HTMLInputElement>("quick-add-phone")!.value.trim();
  const trust = parseInt(byId<HTMLSelectElement>("quick-add-trust")!.value, 10);
  // The till's own id lets a tab be opened for the new customer even while
  // the customer still waits in the offline queue.
  const id = newRecordId();
  await whileOpening("quick-add-save-btn", async () => {
    try {
      await createCustomer({
        id,
        name,
        phone: phone || null,
        trust_level: Number.isNaN(trust) ? 1 : trust,
        max_unpaid_limit: DEFAULT_CREDIT_LIMIT,
      });
    } catch (error) {
      console.warn("Quick add refused", error);
      showToast("Failed to add customer", "error");
      return;
    }
    showToast("Customer added!", "success");
    setCustomers(await fetchCustomers());
    toggleQuickAdd(false);
    hideModal("tab");
    await handleCreateTabForCustomer(id, name);
  });
}

function showServerChoice(): void {
  serverCustomerId = null;
  byId("tab-customer-choice")!.hidden = false;
  byId("tab-server-choice")!.hidden = true;
  if (currentUser?.role !== "server") return;
  const own = customers.find(
    (customer) => (customer.name ?? "").toLowerCase() === currentUser!.name.toLowerCase(),
  );
  if (!own) {
    showToast("Please ask admin to create a customer profile for you", "error");
    return;
  }
  serverCustomerId = own.id;
  byId("tab-customer-choice")!.hidden = true;
  const block = byId("tab-server-choice")!;
  setHtml(
    block,
    html`<div class="muted">Opening Tab For</div>
      <div class="server-choice">
        <span class="avatar">${initialOf(currentUser.name, "S")}</span>
        <div>
          <div class="server-choice-name">${own.name}</div>
          <div class="muted">Server</div>
        </div>
      </div>`,
  );
  block.hidden = false;
}

async function prepareTabModal(): Promise<void> {
  if (customers.length === 0) setCustomers(await fetchCustomers());
  resetCustomerPicker();
  showServerChoice();
}

export function setupTabModal(): void {
  const modal = byId("tab-modal")!;
  setHtml(
    byId("tab-modal-body")!,
    html`<div id="tab-customer-choice">
        <label for="customer-search">Choose Bartender/Waiter</label>
        <input id="customer-search" type="text" placeholder="Search bartenders..." autocomplete="off" />
        <div id="customer-search-results" class="search-results" hidden></div>
        <select id="tab-customer-select"></select>
      </div>
      <div id="tab-server-choice" class="server-choice-block" hidden></div>
      <button type="button" id="quick-add-toggle" class="quick-add-toggle" data-action="quick-add">
        <span>+</span> Quick Add New Bartender
      </button>
      <div id="quick-add-form" class="quick-add-form" hidden>
        <div class="quick-add-head">
          <strong>Quick Add</strong>
          <button type="button" class="modal-close" data-action="quick-add-cancel" aria-label="Close">
            ×
          </button>
        </div>
        <label for="quick-add-name">Name or Table *</label>
        <input id="quick-add-name" type="text" placeholder="e.g., Table 1, John, VIP Guest" />
        <small class="muted">Enter customer name or table number</small>
        <label for="quick-add-phone">Phone</label>
        <input id="quick-add-phone" type="tel" placeholder="+1 555 000 0000" />
        <label for="quick-add-trust">Trust Level</label>
        <select id="quick-add-trust">
          <option value="1">Level 1 - Standard</option>
          <option value="2">Level 2 - Regular</option>
          <option value="3">Level 3 - VIP</option>
        </select>
        <div class="quick-add-actions">
          <button type="button" class="btn btn-secondary" data-action="quick-add-cancel">Cancel</button>
          <button type="button" id="quick-add-save-btn" class="btn btn-primary" data-action="quick-add-save">
            Add &amp; Open Tab
          </button>
        </div>
      </div>`,
  );
  setHtml(
    byId("tab-modal-footer")!,
    html`<button type="button" class="btn btn-secondary" data-close-modal="tab">Cancel</button>
      <button type="button" id="open-tab-btn" class="btn btn-primary" data-action="open-tab">
        Open Tab
      </button>`,
  );
  bindActions(modal, {
    "quick-add": () => toggleQuickAdd(true),
    "quick-add-cancel": () => toggleQuickAdd(false),
    "quick-add-save": () => void quickAddCustomer(),
    "open-tab": () => void handleCreateTab(),
  });
  bindCustomerPicker(modal);
  populateCustomerDropdown();
  registerModalPreparer("tab", prepareTabModal);
}
