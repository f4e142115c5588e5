// The businesses: their table with its search, the business form (create and
// edit), and suspending or activating a business.
import { setHtml } from "../client/core/html";
import { showToast } from "../client/core/toast";
import {
  businessUpdateBody,
  OwnerPasswordProblem,
  newBusinessBody,
  searchBusinesses,
  suspendQuestion,
  type BusinessFormValues,
} from "./business-rules";
import { loaded, newBusinessDefaults } from "./console-state";
import { loadDashboard } from "./dashboard";
import { closeDialog, fieldValue, openDialog, setFieldValue } from "./dialogs";
import { reportFailure } from "./failures";
import { fetchBusinesses } from "./lists";
import { operatorRequest } from "./operator-api";
import { loadPlans } from "./plans";
import { businessRow, tableBody } from "./table-rows";

// The id of the business being edited, or null while creating one.
let editingId: string | null = null;

export function drawBusinesses(): void {
  const query = (document.getElementById("business-search") as HTMLInputElement).value;
  setHtml(
    document.getElementById("business-rows")!,
    tableBody(searchBusinesses(loaded.businesses, query), businessRow, 5, "No businesses found"),
  );
}

// A reload draws the whole list, whatever the search box still holds.
export async function loadBusinesses(): Promise<void> {
  try {
    await fetchBusinesses();
  } catch (error) {
    reportFailure("load businesses", error);
    return;
  }
  (document.getElementById("business-search") as HTMLInputElement).value = "";
  drawBusinesses();
}

function fillBusinessForm(title: string, values: BusinessFormValues): void {
  editingId = null;
  document.getElementById("business-dialog-title")!.textContent = title;
  setFieldValue("business-name", values.name);
  setFieldValue("business-email", values.owner_email);
  setFieldValue("business-password", values.owner_password);
  setFieldValue("business-plan", values.plan_id);
}

export async function showCreateBusiness(): Promise<void> {
  fillBusinessForm("Create Business", {
    name: "",
    owner_email: "",
    owner_password: "",
    plan_id: "",
  });
  await loadPlans();
  setFieldValue("business-plan", "");
  openDialog("business-dialog");
}

export async function showEditBusiness(id: string): Promise<void> {
  const business = loaded.businesses.find((candidate) => candidate.id === id);
  if (!business) return;
  fillBusinessForm("Edit Business", {
    name: business.name,
    owner_email: business.owner_email ?? "",
    owner_password: "",
    plan_id: "",
  });
  editingId = business.id;
  await loadPlans();
  setFieldValue("business-plan", business.plan_id ?? "");
  openDialog("business-dialog");
}

function readBusinessForm(): BusinessFormValues {
  return {
    name: fieldValue("business-name"),
    owner_email: fieldValue("business-email"),
    owner_password: fieldValue("business-password"),
    plan_id: fieldValue("business-plan"),
  };
}

// Sends the form; answers the success toast's text, or null after reporting
// why nothing was saved (the dialog then stays open).
async function sendBusinessForm(form: BusinessFormValues): Promise<string | null> {
  try {
    if (editingId) {
      const path = `/super-admin/businesses/${encodeURIComponent(editingId)}`;
      await operatorRequest("PUT", path, businessUpdateBody(form));
      return "Business updated";
    }
    await operatorRequest(
      "POST",
      "/super-admin/businesses",
      newBusinessBody(form, newBusinessDefaults),
    );
    return "Business created";
  } catch (error) {
    if (error instanceof OwnerPasswordProblem) showToast(error.message, "error");
    else reportFailure(editingId ? "update the business" : "create the business", error);
    return null;
  }
}

export async function saveBusiness(): Promise<void> {
  const done = await sendBusinessForm(readBusinessForm());
  if (!done) return;
  showToast(done, "success");
  closeDialog("business-dialog");
  await loadDashboard();
  drawBusinesses();
}

export async function toggleBusiness(id: string, activate: boolean): Promise<void> {
  if (!confirm(suspendQuestion(activate))) return;
  try {
    await operatorRequest("PUT", `/super-admin/businesses/${encodeURIComponent(id)}`, {
      is_active: activate,
    });
  } catch (error) {
    reportFailure(activate ? "activate the business" : "suspend the business", error);
    return;
  }
  showToast(`Business ${activate ? "activated" : "suspended"}`, "success");
  await loadDashboard();
  drawBusinesses();
}
