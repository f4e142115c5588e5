import { describe, expect, it } from "vitest";

import type { AuditLogEntry } from "../records/audit-log";
import { activityFigures, outstandingCents, openTabsOf, topActions } from "./overview-figures";
import { inRange } from "./report-dates";

const TODAY = "2026-12-14";
const entry = (action: string, created_at: string | null = `${TODAY}T18:00:00.000Z`) =>
  ({ action, created_at }) as AuditLogEntry;

const LOG = [
  entry("Added order: Lager"),
  entry("Removed order: Lager"),
  entry("Logged in as Administrator"),
  entry("Processed payment: $1,234.50 via cash"),
  entry("Added order: Wine", "2026-12-13T22:00:00.000Z"),
  entry("Opened tab for: Dana", null),
];

describe("activity figures of the overview", () => {
  it("counts today's entries of the range and every order entry whatever its date", () => {
    expect(activityFigures(LOG, { from: TODAY, to: TODAY }, TODAY)).toMatchObject({
      activitiesToday: 4,
      ordersProcessed: 3,
    });
  });

  it.each([
    ["a range without today", { from: "2026-12-01", to: "2026-12-13" }],
    ["a start after the end", { from: "2026-12-15", to: TODAY }],
  ])("gives no activities today for %s, yet still counts orders and actions", (_, range) => {
    const figures = activityFigures(LOG, range, TODAY);
    expect(figures.activitiesToday).toBe(0);
    expect(figures.ordersProcessed).toBe(3);
    expect(figures.topActions[0]).toEqual({ action: "Added order: Lager", count: 1 });
  });

  it.each([
    ["2026-12-14T00:00:00.000Z", true],
    ["2026-12-12T23:59:59.999Z", false],
    ["2026-12-15T00:00:00.000Z", false],
    [null, false],
    [undefined, false],
  ])("takes %j into the range 2026-12-13 to 2026-12-14: %j", (createdAt, expected) => {
    expect(inRange(createdAt, { from: "2026-12-13", to: TODAY })).toBe(expected);
  });

  it("ranks the five commonest actions, ties in order of first appearance", () => {
    const log = ["b", "a", "c", "a", "d", "e", "f", "c", "b", "g"].map((action) => entry(action));
    expect(topActions(log)).toEqual([
      { action: "b", count: 2 },
      { action: "a", count: 2 },
      { action: "c", count: 2 },
      { action: "d", count: 1 },
      { action: "e", count: 1 },
    ]);
  });

  it("gives no top actions for an empty log", () => {
    expect(activityFigures([], { from: TODAY, to: TODAY }, TODAY)).toEqual({
      activitiesToday: 0,
      ordersProcessed: 0,
      topActions: [],
    });
  });
});

describe("open tabs in memory", () => {
  it("sums the unpaid balances of open tabs exactly, missing balances as 0", () => {
    const list = [
      { tab: { id: "1", status: "open" }, unpaid_balance: 0.1 },
      { tab: { id: "2", status: "open" }, unpaid_balance: 0.2 },
      { tab: { id: "3", status: "open" } },
      { tab: { id: "4", status: "paid" }, unpaid_balance: 5 },
    ];
    const open = openTabsOf(list);
    expect(open).toHaveLength(3);
    expect(outstandingCents(open)).toBe(30);
  });
});
