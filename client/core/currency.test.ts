import { afterEach, describe, expect, it } from "vitest";

import { formatCurrency } from "./currency";
import { resetSettings, settings } from "./settings";

afterEach(resetSettings);

describe("formatCurrency", () => {
  it.each([
    ["USD", 1234.5, "$1,234.50"],
    ["MWK", 1500, "MK1,500.00"],
    ["USD", undefined, "$0.00"],
    ["USD", 0, "$0.00"],
    ["USD", "abc", "$0.00"],
    ["USD", Number.NaN, "$0.00"],
    ["USD", -1234.5, "$-1,234.50"],
    ["USD", 1_000_000, "$1,000,000.00"],
    ["ZAR", 1_000_000, "R1,000,000.00"],
    ["KES", 999.999, "KSh1,000.00"],
    ["ZMW", 0.005, "ZK0.01"],
    ["XYZ", 12, "$12.00"],
    ["USD", "12.5", "$12.50"],
    ["USD", 100, "$100.00"],
  ])("%s %s gives %s", (currency, amount, text) => {
    settings.currency = currency;
    expect(formatCurrency(amount)).toBe(text);
  });
});
