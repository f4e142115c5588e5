// How plan limits are shown, filled into the plan form and read back from it.
// Bars and users use 999 for "no limit"; drinks use anything from 999999 up.
import type { Plan } from "./records";

export const UNLIMITED_COUNT = 999;
export const UNLIMITED_DRINKS = 999999;

export function billingOf(plan: Pick<Plan, "billing_period">): string {
  return plan.billing_period || "monthly";
}

export function countLabel(value: number | null | undefined): string {
  return value === UNLIMITED_COUNT ? "Unlimited" : String(value ?? "");
}

export function drinksLabel(value: number | null | undefined): string {
  return (value ?? 0) >= UNLIMITED_DRINKS ? "Unlimited" : String(value ?? "");
}

export interface PlanFormValues {
  name: string;
  price: string;
  billing_period: string;
  max_bars: string;
  max_users: string;
  max_drinks: string;
}

export const NEW_PLAN_FORM: PlanFormValues = {
  name: "",
  price: "29",
  billing_period: "monthly",
  max_bars: "2",
  max_users: "5",
  max_drinks: "100",
};

// The form of a stored plan: unlimited limits show as empty fields.
export function planFormOf(plan: Plan): PlanFormValues {
  const count = (value: number | null | undefined) =>
    value === UNLIMITED_COUNT || value == null ? "" : String(value);
  return {
    name: plan.name,
    price: String(plan.price ?? ""),
    billing_period: billingOf(plan),
    max_bars: count(plan.max_bars),
    max_users: count(plan.max_users),
    max_drinks:
      plan.max_drinks == null || plan.max_drinks >= UNLIMITED_DRINKS ? "" : String(plan.max_drinks),
  };
}

export interface PlanBody {
  name: string;
  price: number;
  billing_period: string;
  max_bars: number;
  max_users: number;
  max_drinks: number;
  is_active?: boolean;
}

// An empty or unreadable limit means "no limit".
function limitOf(text: string, unlimited: number): number {
  const value = parseInt(text, 10);
  return Number.isNaN(value) ? unlimited : value;
}

// The request body of a plan form. Editing sends the plan's own active flag
// back, so that saving never switches an inactive plan on again.
export function planBodyOf(form: PlanFormValues, editing: Plan | null): PlanBody {
  const body: PlanBody = {
    name: form.name.trim(),
    price: parseFloat(form.price),
    billing_period: form.billing_period,
    max_bars: limitOf(form.max_bars, UNLIMITED_COUNT),
    max_users: limitOf(form.max_users, UNLIMITED_COUNT),
    max_drinks: limitOf(form.max_drinks, UNLIMITED_DRINKS),
  };
  if (editing && typeof editing.is_active === "boolean") body.is_active = editing.is_active;
  return body;
}

// The label of a plan in the business form's drop-down.
export function planOptionLabel(plan: Plan): string {
  return `${plan.name} - $${plan.price}/mo`;
}
