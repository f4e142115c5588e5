import { describe, expect, it } from "vitest";

import {
  businessUpdateBody,
  MISSING_OWNER_PASSWORD,
  newBusinessBody,
  searchBusinesses,
  searchUsers,
  suspendQuestion,
  type BusinessFormValues,
} from "./business-rules";
import type { Business, UserRow } from "./records";

const form = (fields: Partial<BusinessFormValues> = {}): BusinessFormValues => ({
  name: "Blue Moon Bar",
  owner_email: "",
  owner_password: "",
  plan_id: "",
  ...fields,
});

describe("new business", () => {
  const defaults = { mailDomain: "tapro.invalid", ownerPassword: "" };

  it("makes the owner address from the name without white space", () => {
    const body = newBusinessBody(form({ owner_password: "pw123456" }), defaults);
    expect(body).toEqual({
      name: "Blue Moon Bar",
      owner_email: "bluemoonbar@tapro.invalid",
      owner_password: "pw123456",
      plan_id: null,
    });
  });

  it("uses the configured default password when none is typed", () => {
    const body = newBusinessBody(form({ plan_id: "p1" }), {
      ...defaults,
      ownerPassword: "default-pw",
    });
    expect(body.owner_password).toBe("default-pw");
    expect(body.plan_id).toBe("p1");
  });

  it.each([
    ["neither a typed nor a default password", form(), "", MISSING_OWNER_PASSWORD],
    [
      "a typed password of 7 characters",
      form({ owner_password: "1234567" }),
      "default-pw",
      "Password must be at least 8 characters",
    ],
    [
      "a default password of 7 characters",
      form(),
      "1234567",
      "Password must be at least 8 characters",
    ],
  ])("refuses a business with %s", (_, values, ownerPassword, message) => {
    expect(() => newBusinessBody(values, { ...defaults, ownerPassword })).toThrow(message);
  });
});

describe("business edit", () => {
  it.each([
    [form(), { name: "Blue Moon Bar" }],
    [
      form({ owner_email: "a@b.c", plan_id: "p2", owner_password: "ignored" }),
      { name: "Blue Moon Bar", owner_email: "a@b.c", plan_id: "p2" },
    ],
  ])("sends only the filled fields", (values, body) => {
    expect(businessUpdateBody(values)).toEqual(body);
  });
});

it.each([
  [false, "Are you sure you want to suspend this business? All users will be logged out."],
  [true, "Are you sure you want to activate this business? "],
])("asks before a change of status (activate: %s)", (activate, question) => {
  expect(suspendQuestion(activate)).toBe(question);
});

describe("search", () => {
  const businesses: Business[] = [
    { id: "1", name: "Alpha", owner_email: "boss@alpha.com", is_active: true },
    { id: "2", name: "Beta", owner_email: null, is_active: true },
  ];
  const users: UserRow[] = [
    { username: "jdoe", name: null, role: "admin", business_id: "1", business_name: "Alpha" },
    { username: "kim", name: "Kim Lee", role: "server", business_id: "2", business_name: null },
  ];

  it.each([
    ["", ["1", "2"]],
    ["ALPHA", ["1"]],
    ["boss@", ["1"]],
    ["bet", ["2"]],
    ["zzz", []],
  ])("businesses matching %j", (query, ids) => {
    expect(searchBusinesses(businesses, query).map((b) => b.id)).toEqual(ids);
  });

  it.each([
    ["jdo", ["jdoe"]],
    ["alpha", ["jdoe"]],
    ["lee", ["kim"]],
  ])("users matching %j, also without a name or business", (query, names) => {
    expect(searchUsers(users, query).map((u) => u.username)).toEqual(names);
  });
});
