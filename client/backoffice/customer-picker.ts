// The customer picker of the tab modal: a drop-down of the customers and a
// search box above it whose matches replace the drop-down while shown.
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { customers } from "../core/list-state";
import { customerMatches, nameOf, usableId } from "./customer-rules";

const select = () => document.getElementById("tab-customer-select") as HTMLSelectElement | null;
const results = () => document.getElementById("customer-search-results");
const search = () => document.getElementById("customer-search") as HTMLInputElement | null;

export function populateCustomerDropdown(): void {
  const dropdown = select();
  if (!dropdown) return;
  setHtml(
    dropdown,
    html`<option value="">Choose bartender/waiter...</option>
      ${customers.filter(usableId).map(
        (customer) =>
          html`<option value="${customer.id}">
              ${nameOf(customer)}${customer.phone ? ` (${String(customer.phone)})` : ""}
            </option>`,
      )}`,
  );
}

function showDropdown(): void {
  const list = results();
  if (list) list.hidden = true;
  if (select()) select()!.hidden = false;
}

export function filterCustomers(): void {
  const text = search()?.value ?? "";
  const list = results();
  if (!list) return;
  if (text.trim() === "") return showDropdown();
  const found = customers.filter((customer) => customerMatches(customer, text));
  setHtml(
    list,
    found.length === 0
      ? html`<div class="search-result muted">No customers found</div>`
      : html`${found.map(
          (customer) =>
            html`<div class="search-result" data-action="pick" data-customer-id="${customer.id}">
              <div>${nameOf(customer)}</div>
              <div class="muted">
                ${customer.phone ?? ""} ${customer.email ? `[${String(customer.email)}]` : ""}
              </div>
            </div>`,
        )}`,
  );
  list.hidden = false;
  select()!.hidden = true;
}

export function selectCustomerFromSearch(customerId: string): void {
  if (select()) select()!.value = customerId;
  if (search()) search()!.value = "";
  showDropdown();
}

// Empties the search and shows the drop-down filled afresh.
export function resetCustomerPicker(): void {
  if (search()) search()!.value = "";
  populateCustomerDropdown();
  showDropdown();
}

export function bindCustomerPicker(container: HTMLElement): void {
  bindActions(container, {
    pick: (row) => selectCustomerFromSearch(row.dataset.customerId!),
  });
  search()?.addEventListener("input", filterCustomers);
}
