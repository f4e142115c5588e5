import { describe, expect, it } from "vitest";

import { checkSplit, seriesTitle, shareCents, splitPayments } from "./split-check";

const person = (share: string, name = "") => ({ name, share });

describe("checkSplit", () => {
  it.each([
    { shares: ["33.33", "33.33", "33.34"], check: { kind: "balanced" } },
    { shares: ["33.33", "33.33", "33.33"], check: { kind: "remaining", cents: 1 } },
    // The -10 counts as nothing, so 110 is shared out.
    { shares: ["60", "50", "-10"], check: { kind: "over", cents: 1000 } },
    { shares: ["100", "0"], check: { kind: "balanced" } },
    { shares: ["", "abc"], check: { kind: "remaining", cents: 10000 } },
    // Ten shares of 0.1 add up to exactly 1.00, which floats do not.
    { shares: [...Array(9).fill("10.1"), "9.1"], check: { kind: "balanced" } },
  ])("$shares of 100 is $check.kind", ({ shares, check }) => {
    expect(checkSplit(10000, shares)).toEqual(check);
  });

  it.each([
    ["12.5", 1250],
    [" 0.07 ", 7],
    ["0", 0],
    ["-3", 0],
    ["", 0],
    ["1e400", 0],
  ])("reads the share %j as %i cents", (text, cents) => {
    expect(shareCents(text)).toBe(cents);
  });
});

describe("splitPayments", () => {
  it("keeps the persons with an amount, in order, named or numbered by place", () => {
    const payments = splitPayments("t1", [
      person("40", "Ann"),
      person("0", "Nobody"),
      person("35.5"),
      person("24.5", "  "),
    ]);
    expect(payments).toEqual([
      { tabId: "t1", index: 0, amount: 40, count: 3, name: "Ann" },
      { tabId: "t1", index: 1, amount: 35.5, count: 3, name: "Person 2" },
      { tabId: "t1", index: 2, amount: 24.5, count: 3, name: "Person 3" },
    ]);
    expect(payments.map(seriesTitle)).toEqual([
      "Payment 1 of 3 - Ann",
      "Payment 2 of 3 - Person 2",
      "Payment 3 of 3 - Person 3",
    ]);
  });

  it("leaves a balanced split of 100 and 0 with a single payer", () => {
    expect(splitPayments("t1", [person("100"), person("0")])).toHaveLength(1);
  });
});
