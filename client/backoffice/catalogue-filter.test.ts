import { describe, expect, it } from "vitest";

import type { Drink } from "../records/catalogue";
import { filterMenuDrinks, filterStockDrinks, menuCategories } from "./catalogue-filter";

const list: Drink[] = [
  { id: "1", name: "Lager", category: "Draft Beer", barcode: "BR0000008" },
  { id: "2", name: "Root Beer", category: "Soft Drinks" },
  { id: "3", name: "Peanuts" },
  { id: "4", name: "Stout", category: "draft beer" },
];
const ids = (drinks: Drink[]) => drinks.map((drink) => drink.id);

describe("menuCategories", () => {
  it("lists All, then each category once by key in order of first appearance", () => {
    expect(menuCategories(list)).toEqual([
      { key: "all", label: "All" },
      { key: "draft beer", label: "Draft Beer" },
      { key: "soft drinks", label: "Soft Drinks" },
      { key: "other", label: "Other" },
    ]);
  });
});

describe("filterMenuDrinks", () => {
  it.each([
    ["beer", "all", ["1", "2", "4"]],
    ["BEER", "soft drinks", ["2"]],
    ["", "other", ["3"]],
    ["", "draft beer", ["1", "4"]],
    ["BR000", "all", []],
  ])("search %j in %j shows %j", (search, key, expected) => {
    expect(ids(filterMenuDrinks(list, search, key))).toEqual(expected);
  });
});

describe("filterStockDrinks", () => {
  it.each([
    ["br0000", ["1"]],
    ["soft", ["2"]],
    ["nuts", ["3"]],
    ["", ["1", "2", "3", "4"]],
  ])("search %j shows %j", (search, expected) => {
    expect(ids(filterStockDrinks(list, search))).toEqual(expected);
  });
});
