// The customer form (modal `customer-modal`): add or edit one bartender,
// waiter or table, and removing a record from the customers page.
import { logActivity } from "../core/activity-log";
import {
  createCustomer,
  deleteCustomer as removeCustomer,
  fetchCustomers,
  updateCustomer,
} from "../core/api";
import { html, setHtml } from "../core/html";
import { customers, setCustomers } from "../core/list-state";
import { hideModal, showModal } from "../core/modals";
import { showPage } from "../core/navigation";
import { failureText } from "../core/request-error";
import { showToast } from "../core/toast";
import {
  creditLimitOf,
  customerFields,
  DEFAULT_CREDIT_LIMIT,
  DEFAULT_TRUST_LEVEL,
  formTrustLevel,
  TRUST_LEVEL_OPTIONS,
} from "./customer-rules";

const ADD_TEXT = "Add Bartender/Waiter";
const field = (id: string) => document.getElementById(`customer-form-${id}`) as HTMLInputElement;
// A save under way: a second press must not send the record twice.
let saving = false;

function fillForm(title: string, button: string, values: Record<string, string>): void {
  document.getElementById("customer-modal-title")!.textContent = title;
  field("save").textContent = button;
  for (const [id, value] of Object.entries(values)) field(id).value = value;
}

function resetForm(): void {
  fillForm(ADD_TEXT, ADD_TEXT, {
    id: "",
    name: "",
    email: "",
    phone: "",
    "trust-level": String(DEFAULT_TRUST_LEVEL),
    "credit-limit": String(DEFAULT_CREDIT_LIMIT),
  });
}

export function showCustomerModal(): void {
  resetForm();
  void showModal("customer");
}

export function editCustomer(customerId: string): void {
  const customer = customers.find((record) => record.id === customerId);
  if (!customer) return;
  fillForm("Edit Bartender/Waiter", "Save Changes", {
    id: customer.id,
    name: customer.name ?? "",
    phone: String(customer.phone ?? ""),
    email: String(customer.email ?? ""),
    "trust-level": String(formTrustLevel(customer)),
    "credit-limit": String(creditLimitOf(customer)),
  });
  void showModal("customer");
}

async function saveCustomer(id: string, data: ReturnType<typeof customerFields>) {
  if (id) {
    await updateCustomer(id, data);
    showToast("Customer updated", "success");
    logActivity(`Updated customer: ${data.name}`, "customer", id, data.name);
    return;
  }
  const answer = (await createCustomer(data)) as { id?: unknown } | null;
  showToast("Customer added", "success");
  const newId = typeof answer?.id === "string" ? answer.id : "";
  logActivity(`Created customer: ${data.name}`, "customer", newId, data.name);
}

async function reloadCustomersPage(): Promise<void> {
  setCustomers(await fetchCustomers());
  showPage("customers");
}

export async function handleCreateCustomer(): Promise<void> {
  if (saving) return;
  const id = field("id").value;
  const data = customerFields({
    name: field("name").value,
    email: field("email").value,
    phone: field("phone").value,
    trustLevel: field("trust-level").value,
    creditLimit: field("credit-limit").value,
  });
  if (!data.name) {
    showToast("Name is required", "error");
    return;
  }
  saving = true;
  try {
    await saveCustomer(id, data);
  } catch (error) {
    console.error("Saving the customer failed", error);
    const what = id ? "Failed to update customer" : "Failed to add customer";
    showToast(`${what}: ${failureText(error)}`, "error");
    return;
  } finally {
    saving = false;
  }
  hideModal("customer");
  resetForm();
  await reloadCustomersPage();
}

export async function deleteCustomer(customerId: string): Promise<void> {
  if (!confirm("Delete this customer?")) return;
  try {
    await removeCustomer(customerId);
  } catch (error) {
    console.error("Deleting the customer failed", error);
    showToast(`Failed to delete: ${failureText(error)}`, "error");
    return;
  }
  showToast("Customer deleted", "success");
  await reloadCustomersPage();
}

export function setupCustomerForm(): void {
  setHtml(
    document.getElementById("customer-modal-body")!,
    html`<input type="hidden" id="customer-form-id" />
      <label for="customer-form-name">Full Name *</label>
      <input id="customer-form-name" type="text" placeholder="Enter name" />
      <label for="customer-form-email">Email</label>
      <input id="customer-form-email" type="email" placeholder="name@example.com" />
      <label for="customer-form-phone">Phone</label>
      <input id="customer-form-phone" type="tel" placeholder="+1 555 000 0000" />
      <label for="customer-form-trust-level">Trust Level</label>
      <select id="customer-form-trust-level">
        ${TRUST_LEVEL_OPTIONS.map(([value, label]) => html`<option value="${value}">${label}</option>`)}
      </select>
      <label for="customer-form-credit-limit">Max Credit ($)</label>
      <input id="customer-form-credit-limit" type="number" min="0" step="10" placeholder="100" />`,
  );
  setHtml(
    document.getElementById("customer-modal-footer")!,
    html`<button type="button" class="btn" data-close-modal="customer">Cancel</button>
      <button type="button" class="btn btn-primary" id="customer-form-save">Add Bartender</button>`,
  );
  field("trust-level").value = String(DEFAULT_TRUST_LEVEL);
  field("credit-limit").value = String(DEFAULT_CREDIT_LIMIT);
  field("save").addEventListener("click", () => void handleCreateCustomer());
}
