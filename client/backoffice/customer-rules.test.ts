import { describe, expect, it } from "vitest";

import {
  countTrusted,
  creditLimitOf,
  customerFields,
  customerMatches,
  formTrustLevel,
  trustBadge,
  trustLevelOf,
} from "./customer-rules";

describe("trust badges", () => {
  it.each([
    [0, "New", "new"],
    [1, "New", "new"],
    [2, "Regular", "bronze"],
    [3, "Trusted", "silver"],
    [4, "VIP", "gold"],
    [7, "VIP", "gold"],
  ])("level %i reads %s (%s)", (level, label, className) => {
    expect(trustBadge(level)).toEqual({ label, className });
  });

  it("counts a record without a level as level 1, and levels 3 and up as trusted", () => {
    const list = [
      { id: "a" },
      { id: "b", trust_level: 2 },
      { id: "c", trust_level: 3 },
      { id: "d", trust_level: 4 },
    ];
    expect(trustLevelOf(list[0])).toBe(1);
    expect(countTrusted(list)).toBe(2);
  });
});

describe("the form's trust level", () => {
  it.each([
    [undefined, 1],
    [0, 1],
    [3, 3],
    [7, 4],
  ])("a stored level %j opens as %i", (trust_level, shown) => {
    expect(formTrustLevel({ id: "a", trust_level })).toBe(shown);
  });
});

describe("credit limits", () => {
  it.each([
    [{ id: "a" }, 100],
    [{ id: "a", max_unpaid_limit: null }, 100],
    [{ id: "a", max_unpaid_limit: 250 }, 250],
    [{ id: "a", max_unpaid_limit: 0 }, 0],
  ])("a record %j shows %d", (customer, shown) => {
    expect(creditLimitOf(customer)).toBe(shown);
  });
});

describe("the customer form's values", () => {
  const form = { name: "  Ann  ", email: " ", phone: " ", trustLevel: "3", creditLimit: "250" };

  it("trims the fields and sends an empty e-mail as null and an empty phone as empty", () => {
    expect(customerFields(form)).toEqual({
      name: "Ann",
      email: null,
      phone: "",
      trust_level: 3,
      max_unpaid_limit: 250,
    });
  });

  it.each([
    ["", 100],
    ["0", 100],
    ["abc", 100],
    ["-20", 100],
    ["250", 250],
    ["12.345", 12.35],
  ])("a credit limit typed as %j is stored as %d", (typed, stored) => {
    expect(customerFields({ ...form, creditLimit: typed }).max_unpaid_limit).toBe(stored);
  });

  it("takes level 1 when the trust level is not a number", () => {
    expect(customerFields({ ...form, trustLevel: "" }).trust_level).toBe(1);
  });
});

describe("customer search", () => {
  const ann = { id: "1", name: "Ann Banda", phone: "+265 999 123", email: "Ann@Bar.example" };

  it.each([
    ["ann", true],
    ["BANDA", true],
    ["999 1", true],
    ["bar.exam", true],
    ["zoe", false],
  ])("%j matches: %s", (text, found) => {
    expect(customerMatches(ann, text)).toBe(found);
  });

  it("matches a record without phone or e-mail by its name only", () => {
    expect(customerMatches({ id: "2", name: "Table 4" }, "4")).toBe(true);
    expect(customerMatches({ id: "2", name: "Table 4" }, "null")).toBe(false);
  });
});
