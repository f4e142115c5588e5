// How a customer record reads on screen: its trust badge, its credit limit,
// the search match shared by the customers page and the tab modal's picker,
// and the values the customer form sends.
import type { Customer } from "../records/catalogue";

export const DEFAULT_TRUST_LEVEL = 1;
export const DEFAULT_CREDIT_LIMIT = 100;
// From this level on a record counts as "Trusted" on the customers page.
const TRUSTED_FROM = 3;

export interface TrustBadge {
  label: string;
  className: string;
}

export const TRUST_LEVEL_OPTIONS: ReadonlyArray<[number, string]> = [
  [1, "Level 1 - New Hire"],
  [2, "Level 2 - Regular"],
  [3, "Level 3 - Trusted"],
  [4, "Level 4 - VIP"],
];

export const usableId = (customer: Customer) => Boolean(customer.id) && customer.id !== "undefined";
export const nameOf = (customer: { name?: string }) => customer.name || "Unknown";
export const initialOf = (name: string | undefined) => (name ? name[0].toUpperCase() : "U");

export function trustLevelOf(customer: Customer): number {
  const level = Number(customer.trust_level);
  return customer.trust_level == null || Number.isNaN(level) ? DEFAULT_TRUST_LEVEL : level;
}

// The form offers levels 1 to 4 only: a stored level outside them opens on
// the nearest one, so that saving the form never drops it to an empty choice.
export function formTrustLevel(customer: Customer): number {
  return Math.min(4, Math.max(1, Math.trunc(trustLevelOf(customer))));
}

export function trustBadge(level: number): TrustBadge {
  if (level >= 4) return { label: "VIP", className: "gold" };
  if (level === 3) return { label: "Trusted", className: "silver" };
  if (level === 2) return { label: "Regular", className: "bronze" };
  return { label: "New", className: "new" };
}

export function creditLimitOf(customer: Customer): number {
  const limit = Number(customer.max_unpaid_limit);
  return customer.max_unpaid_limit == null || Number.isNaN(limit) ? DEFAULT_CREDIT_LIMIT : limit;
}

export const countTrusted = (list: Customer[]) =>
  list.filter((customer) => trustLevelOf(customer) >= TRUSTED_FROM).length;

// A record matches when its name, phone or e-mail contains the text,
// ignoring case.
export function customerMatches(customer: Customer, text: string): boolean {
  const wanted = text.toLowerCase();
  return [customer.name, customer.phone, customer.email].some((field) =>
    String(field ?? "")
      .toLowerCase()
      .includes(wanted),
  );
}

export function parseTrustLevel(text: string): number {
  const level = parseInt(text, 10);
  return Number.isNaN(level) ? DEFAULT_TRUST_LEVEL : level;
}

// Empty, not a number, zero or below all give the default: a credit limit
// of nothing or less would make no sense. Kept to whole cents.
export function parseCreditLimit(text: string): number {
  const limit = parseFloat(text);
  if (Number.isNaN(limit) || limit <= 0) return DEFAULT_CREDIT_LIMIT;
  return Math.round(limit * 100) / 100;
}

export interface CustomerFields {
  name: string;
  email: string | null;
  phone: string;
  trust_level: number;
  max_unpaid_limit: number;
}

export function customerFields(form: {
  name: string;
  email: string;
  phone: string;
  trustLevel: string;
  creditLimit: string;
}): CustomerFields {
  return {
    name: form.name.trim(),
    email: form.email.trim() || null,
    phone: form.phone.trim(),
    trust_level: parseTrustLevel(form.trustLevel),
    max_unpaid_limit: parseCreditLimit(form.creditLimit),
  };
}
