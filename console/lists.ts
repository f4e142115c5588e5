// Reads the operator's lists, keeps them in memory and updates the sidebar
// counts. A failed read throws and leaves the last list and its count alone.
import { loaded } from "./console-state";
import { operatorRequest } from "./operator-api";
import type { Business, Plan, UserRow } from "./records";

function setCount(id: string, count: number): void {
  document.getElementById(id)!.textContent = String(count);
}

export async function fetchBusinesses(): Promise<Business[]> {
  loaded.businesses = await operatorRequest<Business[]>("GET", "/super-admin/businesses");
  setCount("business-count", loaded.businesses.length);
  return loaded.businesses;
}

export async function fetchUsers(): Promise<UserRow[]> {
  loaded.users = await operatorRequest<UserRow[]>("GET", "/super-admin/users");
  setCount("user-count", loaded.users.length);
  return loaded.users;
}

export async function fetchPlans(): Promise<Plan[]> {
  loaded.plans = await operatorRequest<Plan[]>("GET", "/super-admin/plans");
  return loaded.plans;
}
