// The plan catalogue: its table, the plan form, deletion, and the plan
// drop-down of the business form.
import { html, setHtml } from "../client/core/html";
import { showToast } from "../client/core/toast";
import { closeDialog, fieldValue, openDialog, setFieldValue } from "./dialogs";
import { reportFailure } from "./failures";
import { fetchPlans } from "./lists";
import { operatorRequest } from "./operator-api";
import {
  NEW_PLAN_FORM,
  planBodyOf,
  planFormOf,
  planOptionLabel,
  type PlanFormValues,
} from "./plan-rules";
import type { Plan } from "./records";
import { planRow, tableBody } from "./table-rows";

const FIELDS: Record<keyof PlanFormValues, string> = {
  name: "plan-name",
  price: "plan-price",
  billing_period: "plan-billing",
  max_bars: "plan-bars",
  max_users: "plan-users",
  max_drinks: "plan-drinks",
};

// The plan being edited, or null while creating one.
let editing: Plan | null = null;

function drawPlanOptions(plans: Plan[]): void {
  const select = document.getElementById("business-plan") as HTMLSelectElement;
  const chosen = select.value;
  setHtml(
    select,
    html`<option value="">No Plan</option>
      ${plans.map((plan) => html`<option value="${plan.id}">${planOptionLabel(plan)}</option>`)}`,
  );
  select.value = plans.some((plan) => plan.id === chosen) ? chosen : "";
}

// Reads the plans and redraws the table and the business form's drop-down;
// a failed read keeps both as they were and answers false.
export async function loadPlans(): Promise<boolean> {
  try {
    const plans = await fetchPlans();
    setHtml(document.getElementById("plan-rows")!, tableBody(plans, planRow, 8, null));
    drawPlanOptions(plans);
    return true;
  } catch (error) {
    reportFailure("load plans", error);
    return false;
  }
}

function fillPlanForm(values: PlanFormValues): void {
  for (const [field, id] of Object.entries(FIELDS)) {
    setFieldValue(id, values[field as keyof PlanFormValues]);
  }
}

function readPlanForm(): PlanFormValues {
  const values = {} as PlanFormValues;
  for (const [field, id] of Object.entries(FIELDS)) {
    values[field as keyof PlanFormValues] = fieldValue(id);
  }
  return values;
}

export function showCreatePlan(): void {
  editing = null;
  document.getElementById("plan-dialog-title")!.textContent = "Create Plan";
  fillPlanForm(NEW_PLAN_FORM);
  openDialog("plan-dialog");
}

export async function showEditPlan(id: string): Promise<void> {
  try {
    const plan = await operatorRequest<Plan>("GET", `/super-admin/plans/${encodeURIComponent(id)}`);
    editing = plan;
    document.getElementById("plan-dialog-title")!.textContent = "Edit Plan";
    fillPlanForm(planFormOf(plan));
    openDialog("plan-dialog");
  } catch (error) {
    reportFailure("load the plan", error);
  }
}

export async function savePlan(): Promise<void> {
  const body = planBodyOf(readPlanForm(), editing);
  try {
    if (editing) {
      await operatorRequest("PUT", `/super-admin/plans/${encodeURIComponent(editing.id)}`, body);
    } else {
      await operatorRequest("POST", "/super-admin/plans", body);
    }
  } catch (error) {
    reportFailure("save the plan", error);
    return;
  }
  closeDialog("plan-dialog");
  await loadPlans();
  showToast("Plan saved", "success");
}

export async function deletePlan(id: string): Promise<void> {
  if (!confirm("Delete this plan? Businesses using this plan will be unaffected.")) return;
  try {
    await operatorRequest("DELETE", `/super-admin/plans/${encodeURIComponent(id)}`);
  } catch (error) {
    reportFailure("delete the plan", error);
    return;
  }
  await loadPlans();
  showToast("Plan deleted", "success");
}
