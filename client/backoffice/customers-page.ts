// The customers page ("Bartenders & Waiters"): the serving staff who own
// tabs, as cards with their trust badge and credit limit, with counters and
// a search. Drawn from a fresh fetch at each opening.
import { fetchCustomers } from "../core/api";
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { customers, setCustomers, tabs } from "../core/list-state";
import { showModal } from "../core/modals";
import type { Customer } from "../records/catalogue";
import { deleteCustomer, editCustomer, showCustomerModal } from "./customer-form";
import {
  countTrusted,
  creditLimitOf,
  customerMatches,
  initialOf,
  nameOf,
  trustBadge,
  trustLevelOf,
} from "./customer-rules";

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T | null;

function counter(id: string, label: string, value: string | number): SafeHtml {
  return html`<div class="counter"><span id="${id}">${value}</span> ${label}</div>`;
}

const openTabCount = () => tabs.filter((entry) => entry.tab?.status === "open").length;

function customerCard(customer: Customer): SafeHtml {
  const badge = trustBadge(trustLevelOf(customer));
  return html`<div class="customer-card" data-customer-id="${customer.id}">
    <div class="customer-card-head">
      <span class="avatar trust-${badge.className}">${initialOf(customer.name)}</span>
      <div class="customer-card-name">
        <strong>${nameOf(customer)}</strong>
        <div class="muted">${customer.phone || "No phone"}</div>
      </div>
      <span class="trust-badge trust-${badge.className}">${badge.label}</span>
    </div>
    <dl class="customer-card-rows">
      <dt>Email</dt>
      <dd>${customer.email || "-"}</dd>
      <dt>Max Credit</dt>
      <dd>${formatCurrency(creditLimitOf(customer))}</dd>
    </dl>
    <div class="customer-card-footer">
      <span class="muted">Bartender/Waiter</span>
      <button type="button" class="btn btn-small" data-action="edit" data-customer-id="${customer.id}">
        Edit
      </button>
      <button type="button" class="btn btn-small btn-danger" data-action="remove" data-customer-id="${customer.id}">
        Remove
      </button>
    </div>
  </div>`;
}

function emptyState(): SafeHtml {
  return html`<div class="empty-state">
    <div class="empty-icon">👥</div>
    <p>No bartenders/waiters yet</p>
    <p class="muted">Add bartenders/waiters who can serve tabs</p>
  </div>`;
}

function renderCustomerCards(): void {
  const grid = byId("customers-grid");
  if (!grid) return;
  setHtml(grid, customers.length === 0 ? emptyState() : html`${customers.map(customerCard)}`);
}

export function filterCustomersPage(): void {
  const text = byId<HTMLInputElement>("customers-search")?.value ?? "";
  for (const card of document.querySelectorAll<HTMLElement>("#customers-grid .customer-card")) {
    const customer = customers.find((record) => record.id === card.dataset.customerId);
    card.hidden = customer !== undefined && !customerMatches(customer, text);
  }
}

// Fetches the list and draws the counters and the cards.
export async function loadUsersForPage(): Promise<void> {
  setCustomers(await fetchCustomers());
  const total = byId("customers-total");
  if (!total) return;
  total.textContent = String(customers.length);
  byId("customers-trusted")!.textContent = String(countTrusted(customers));
  byId("customers-open-tabs")!.textContent = String(openTabCount());
  renderCustomerCards();
}

function bindCustomersPage(page: HTMLElement): void {
  bindActions(page, {
    add: () => showCustomerModal(),
    "open-tab": () => void showModal("tab"),
    edit: (button) => editCustomer(button.dataset.customerId!),
    remove: (button) => void deleteCustomer(button.dataset.customerId!),
  });
  byId("customers-search")?.addEventListener("input", filterCustomersPage);
}

export function renderCustomersPage(): void {
  const main = byId("main-content");
  if (!main) return;
  setHtml(
    main,
    html`<div class="customers-page" id="customers-page">
      <header class="page-header">
        <div>
          <h2>Bartenders &amp; Waiters</h2>
          <p class="subtitle">Manage serving staff who can serve tabs</p>
        </div>
        <div class="page-counters">
          ${counter("customers-total", "Total", "---")}
          ${counter("customers-trusted", "Trusted", "---")}
          ${counter("customers-open-tabs", "Open Tabs", openTabCount())}
        </div>
      </header>
      <div class="page-toolbar">
        <input id="customers-search" type="search" placeholder="Search bartenders..." />
        <button type="button" class="btn btn-primary" data-action="add">
          + Add Bartender/Waiter
        </button>
        <button type="button" class="btn" data-action="open-tab">+ Open Tab</button>
      </div>
      <div class="customers-grid" id="customers-grid">
        <div class="empty-state">
          <div class="empty-icon">⏳</div>
          <p>Loading...</p>
        </div>
      </div>
    </div>`,
  );
  bindCustomersPage(byId("customers-page")!);
  void loadUsersForPage();
}
