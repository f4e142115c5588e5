// Businesses, staff accounts and bars made straight through the service's
// API, so that each browser test starts from accounts of its own.
import { randomBytes } from "node:crypto";
import { inject } from "vitest";

import type { Account } from "./servers";

async function call<T>(
  method: string,
  path: string,
  token: string | null,
  body?: unknown,
): Promise<T> {
  const response = await fetch(inject("serviceUrl") + path, {
    method,
    headers: {
      "Content-Type": "application/json",
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path}: HTTP ${response.status} ${text}`);
  return (text ? JSON.parse(text) : null) as T;
}

export const unique = (prefix: string) => `${prefix}-${randomBytes(4).toString("hex")}`;

export async function signInToken(account: Account): Promise<string> {
  const answer = await call<{ access_token: string }>("POST", "/auth/login", null, account);
  return answer.access_token;
}

export interface TestBusiness {
  admin: Account;
  token: string;
  addUser(role: string): Promise<Account>;
  addBar(name: string): Promise<{ id: string; name: string }>;
  settings(): Promise<Array<{ key: string; value: string }>>;
  // Any other request as the administrator.
  api<T>(method: string, path: string, body?: unknown): Promise<T>;
}

function asBusiness(admin: Account, token: string): TestBusiness {
  return {
    admin,
    token,
    async addUser(role) {
      const account = { username: unique(role), password: randomBytes(8).toString("hex") };
      await call("POST", "/users", token, { ...account, name: `Test ${role}`, role });
      return account;
    },
    addBar: (name) => call("POST", "/bars", token, { name, location: null }),
    settings: () => call("GET", "/settings", token),
    api: (method, path, body) => call(method, path, token, body),
  };
}

// A fresh business, made by the operator, with its administrator signed in.
export async function newBusiness(): Promise<TestBusiness> {
  const operator = await call<{ token: string }>("POST", "/super-admin/login", null, {
    username: "operator",
    password: inject("operatorPassword"),
  });
  const admin = {
    username: `${unique("owner")}@example.com`,
    password: randomBytes(8).toString("hex"),
  };
  await call("POST", "/super-admin/businesses", operator.token, {
    name: unique("Bar"),
    owner_email: admin.username,
    owner_password: admin.password,
    plan_id: null,
  });
  return asBusiness(admin, await signInToken(admin));
}

export async function demoBusiness(): Promise<TestBusiness> {
  const admin = inject("demoAdmin");
  return asBusiness(admin, await signInToken(admin));
}
