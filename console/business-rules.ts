// What the business form sends, and the texts around suspending a business.
import { accountPasswordProblem } from "../client/core/password-rules";
import type { Business, UserRow } from "./records";

export interface BusinessFormValues {
  name: string;
  owner_email: string;
  owner_password: string;
  plan_id: string;
}

export interface NewBusinessBody {
  name: string;
  owner_email: string;
  owner_password: string;
  plan_id: string | null;
}

// A made-up owner address for a business created without one: the name in
// lower case without white space, at a domain that never receives mail.
export function placeholderEmail(name: string, mailDomain: string): string {
  return `${name.toLowerCase().replace(/\s+/g, "")}@${mailDomain}`;
}

// Why the owner's password cannot be given: the form shows it and sends
// nothing.
export class OwnerPasswordProblem extends Error {}

export const MISSING_OWNER_PASSWORD =
  "Set an initial password for the owner: no default owner password is configured";

// The body of a new business. The owner's password is the typed one or the
// configured default; with neither, or with one the service would refuse as
// too short, the business is not created.
export function newBusinessBody(
  form: BusinessFormValues,
  defaults: { mailDomain: string; ownerPassword: string },
): NewBusinessBody {
  const name = form.name.trim();
  const ownerPassword = form.owner_password || defaults.ownerPassword;
  if (!ownerPassword) throw new OwnerPasswordProblem(MISSING_OWNER_PASSWORD);
  const problem = accountPasswordProblem(ownerPassword);
  if (problem) throw new OwnerPasswordProblem(problem);
  return {
    name,
    owner_email: form.owner_email.trim() || placeholderEmail(name, defaults.mailDomain),
    owner_password: ownerPassword,
    plan_id: form.plan_id || null,
  };
}

// An edit leaves out an emptied e-mail and "No Plan": both keep what is
// stored. The password field does not apply to an existing business.
export function businessUpdateBody(form: BusinessFormValues): Record<string, string> {
  const body: Record<string, string> = { name: form.name.trim() };
  if (form.owner_email.trim()) body.owner_email = form.owner_email.trim();
  if (form.plan_id) body.plan_id = form.plan_id;
  return body;
}

export function suspendQuestion(activate: boolean): string {
  const verb = activate ? "activate" : "suspend";
  const warning = activate ? "" : "All users will be logged out.";
  return `Are you sure you want to ${verb} this business? ${warning}`;
}

// Case-insensitive substring search over the named fields; a missing field
// simply does not match.
function matches<T>(record: T, fields: Array<keyof T>, query: string): boolean {
  const wanted = query.toLowerCase();
  return fields.some((field) => {
    const value = record[field];
    return typeof value === "string" && value.toLowerCase().includes(wanted);
  });
}

export function searchBusinesses(list: Business[], query: string): Business[] {
  if (!query) return list;
  return list.filter((business) => matches(business, ["name", "owner_email"], query));
}

export function searchUsers(list: UserRow[], query: string): UserRow[] {
  if (!query) return list;
  return list.filter((user) => matches(user, ["name", "username", "business_name"], query));
}
