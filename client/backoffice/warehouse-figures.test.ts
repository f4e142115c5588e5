import { describe, expect, it } from "vitest";
import type { WarehouseItem } from "../records/catalogue";
import {
  centsText,
  itemStatus,
  itemValueCents,
  shownSellingPriceCents,
  warehouseTotals,
} from "./warehouse-figures";

const item = (fields: Partial<WarehouseItem>): WarehouseItem => ({ id: "w", name: "x", ...fields });

describe("warehouse item status", () => {
  it.each([
    [4, 3, "ok"],
    [3, 3, "low"],
    [0.5, 3, "low"],
    [0, 0, "out"],
    [0, 3, "out"],
    [3.01, 3, "ok"],
  ])("stock %s with minimum %s is %s", (stock, minimum, status) => {
    expect(itemStatus(item({ current_stock: stock, min_stock_level: minimum }))).toBe(status);
  });
});

describe("warehouse money figures", () => {
  it.each([
    [{ cost_per_unit: 10 }, 2500],
    [{ cost_per_unit: 10, selling_price: 0 }, 2500],
    [{ cost_per_unit: 0.33 }, 83], // 0.825 rounded up, as the service prices it
    [{ cost_per_unit: 10, selling_price: 12.5 }, 1250],
  ])("the shown selling price of %o is %s cents", (fields, cents) => {
    expect(shownSellingPriceCents(item(fields))).toBe(cents);
  });

  it("values and totals are exact in cents", () => {
    const items = [
      item({ current_stock: 3, cost_per_unit: 0.1, min_stock_level: 5 }),
      item({ current_stock: 3, cost_per_unit: 0.2 }),
      item({ current_stock: 2.5, cost_per_unit: 1.1 }),
    ];
    expect(items.map(itemValueCents)).toEqual([30, 60, 275]);
    expect(warehouseTotals(items)).toEqual({ count: 3, low: 1, valueCents: 365 });
  });

  it.each([
    [2500, "25.00"],
    [5, "0.05"],
    [123456789, "1234567.89"],
    [-150, "-1.50"],
  ])("%s cents read %s", (cents, text) => {
    expect(centsText(cents)).toBe(text);
  });
});
