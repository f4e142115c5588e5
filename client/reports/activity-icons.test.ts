import { describe, expect, it } from "vitest";

import type { AuditLogEntry } from "../records/audit-log";
import { activityIconOf, getActivityIcon } from "./activity-icons";
import { activityMeta, activityTime, activityUserName } from "./activity-row";

describe("activity icons", () => {
  it.each([
    ["User LOGIN", "🔑", "login"],
    ["logout done", "🚪", "logout"],
    ["Updated customer: Tabitha", "👤", "customer"],
    ["Opened tab for: Tabitha", "📋", "tab"],
    ["Added order: Lager", "🍺", "order"],
    ["Removed order: Lager", "🍺", "order"],
    ["Processed payment: $5.00 via cash", "💰", "payment"],
    ["Paying", "💰", "payment"],
    ["New drink", "🍸", "drink"],
    ["Menu changed", "🍸", "drink"],
    ["Stock counted", "📦", "stock"],
    ["Inventory checked", "📦", "stock"],
    ["Deleted something", "🗑️", "delete"],
    ["Created user", "✨", "create"],
    ["Opened the safe", "✨", "create"],
    ["Logged in as Administrator", "📝", "default"],
    ["Logged out", "📝", "default"],
    ["", "📝", "default"],
  ])("%j → %s (%s)", (action, icon, className) => {
    expect(activityIconOf(action)).toEqual({ icon, className });
    expect(getActivityIcon(action)).toBe(icon);
  });
});

describe("activity rows", () => {
  it.each([
    [{ user_name: "Ann", user_id: "u1" }, "Ann"],
    [{ user_id: "u1" }, "User"],
    [{}, "System"],
  ])("names %j as %s", (entry, name) => {
    expect(activityUserName(entry as AuditLogEntry)).toBe(name);
  });

  it.each([
    [{ entity_type: "payment", entity_id: "walk-in" }, "payment walk-in..."],
    [{ entity_type: "tab", entity_id: "0123456789abcdef" }, "tab 01234567..."],
    [{ entity_type: "user" }, "user"],
    [{}, ""],
  ])("describes the record of %j as %j", (entry, meta) => {
    expect(activityMeta(entry as AuditLogEntry)).toBe(meta);
  });

  it("shows the stored time as it is, without its zone", () => {
    expect(activityTime({ created_at: "2025-03-01T18:04:09.123Z" })).toBe("2025-03-01 18:04:09");
    expect(activityTime({})).toBe("");
  });
});
