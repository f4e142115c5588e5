// How staff accounts and bars read in the settings page's lists, and the
// values the user and bar forms send.
import type { Bar } from "../records/bar";

export interface TeamUser {
  id: string;
  name?: string;
  username?: string;
  email?: string | null;
  role?: string;
}

// The roles offered by the user form, in the order shown.
export const ROLE_OPTIONS: ReadonlyArray<[string, string]> = [
  ["bartender", "Bartender"],
  ["server", "Server"],
  ["supervisor", "Supervisor"],
  ["admin", "Admin"],
];

// The short badge of a role; none for a role outside the four.
export function roleBadge(role: string | undefined): string | null {
  return ROLE_OPTIONS.find(([value]) => value === role)?.[1] ?? null;
}

// The line under a user's name: the e-mail when there is one.
export const userDetail = (user: TeamUser) => user.email || user.username || "";

export const barLocationText = (bar: Bar) => bar.location || "No location";

export interface NewUserFields {
  name: string;
  username: string;
  password: string;
  role: string;
}

// Name and user name are trimmed; the password is taken as typed. Null when
// one of the three is missing.
export function newUserFields(form: NewUserFields): NewUserFields | null {
  const fields = { ...form, name: form.name.trim(), username: form.username.trim() };
  return fields.name && fields.username && fields.password ? fields : null;
}

export function barFields(form: { name: string; location: string }) {
  return { name: form.name.trim(), location: form.location.trim() || null };
}
