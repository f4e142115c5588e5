import { describe, expect, it } from "vitest";

import { stockLevel } from "./stock-level";

describe("stockLevel", () => {
  it.each([
    [21, "high", "In Stock"],
    [20, "medium", "Low Stock"],
    [6, "medium", "Low Stock"],
    [5, "low", "Critical"],
    [1, "low", "Critical"],
    [0, "out", "Out of Stock"],
    [-3, "out", "Out of Stock"],
    [undefined, "out", "Out of Stock"],
  ])("stock %s reads %s / %s", (stock, level, text) => {
    expect(stockLevel(stock)).toEqual({ level, text });
  });
});
