import { describe, expect, it } from "vitest";

import { getDrinkIcon } from "../backoffice/drink-icons";
import type { Drink } from "../records/catalogue";
import {
  buildCategories,
  drinkForEnter,
  emptyGridText,
  filterDrinks,
  getPOSCategoryIcon,
} from "./pos-catalogue";

const drink = (id: string, name: string, category?: string, barcode?: string): Drink => ({
  id,
  name,
  category,
  barcode,
  price: 1,
  stock: 1,
});

const LIST = [
  drink("1", "Castle Lager", "Beer", "BR0012"),
  drink("2", "House Red", "Wine", "br0099"),
  drink("3", "Mojito", "Cocktail"),
  drink("4", "Tap water"),
  drink("5", "Brown ale", "beer", "5000112"),
];

describe("category buttons", () => {
  it("lists All, then each category once in order of first appearance, exact text", () => {
    expect(buildCategories(LIST)).toEqual(["All", "Beer", "Wine", "Cocktail", "Other", "beer"]);
    expect(buildCategories([])).toEqual(["All"]);
  });

  it.each([
    ["All", "📋"],
    ["Craft Beer", "🍺"],
    ["Ginger Beer", "🍺"],
    ["Whisky", "🍻"],
    ["Bourbon", "🥃"],
    ["Gin & Tonic", "🌿"],
    ["Dark Rum", "🏝️"],
    ["Non-alcoholic", "🥤"],
    ["Energy drinks", "⚡"],
    ["Liqueur", "🍻"],
  ])("gives %s the icon %s", (category, icon) => {
    expect(getPOSCategoryIcon(category)).toBe(icon);
  });

  it.each([
    ["Liqueur", "🍯"],
    ["Soda", "🥤"],
    ["Espresso", "☕"],
    ["Mineral water", "💧"],
    ["Red Bull", "⚡"],
    [undefined, "🍻"],
    ["All", "🍻"],
  ])("gives a card of category %s the icon %s", (category, icon) => {
    expect(getDrinkIcon(category)).toBe(icon);
  });
});

describe("filtering the grid", () => {
  const ids = (search: string, category: string) =>
    filterDrinks(LIST, search, category).map((entry) => entry.id);

  it.each([
    ["", "All", ["1", "2", "3", "4", "5"]],
    ["BR00", "All", ["1", "2"]],
    ["br00", "All", ["1", "2"]],
    ["bro", "All", ["5"]],
    [" red", "All", ["2"]],
    ["", "Beer", ["1"]],
    ["", "beer", ["5"]],
    ["", "Other", ["4"]],
    ["br00", "Wine", ["2"]],
    ["nothing", "All", []],
  ])("search %j in %s shows %j", (search, category, expected) => {
    expect(ids(search, category)).toEqual(expected);
  });
});

describe("the Enter rule", () => {
  it.each([
    ["BR0012", "1"],
    ["  BR0012  ", "1"],
    // No barcode equals it exactly: the one name holding it wins.
    ["mojito", "3"],
    ["5000112", "5"],
    ["", null],
    ["   ", null],
    ["br0012", "none"],
    ["zzz", "none"],
    ["o", "several"],
  ])("picks for %j: %s", (typed, expected) => {
    const match = drinkForEnter(LIST, typed);
    expect(typeof match === "object" && match !== null ? match.id : match).toBe(expected);
  });
});

describe("an empty grid", () => {
  it.each([
    ["a search that matches nothing", 5, true, "No items found", "Try adjusting your search"],
    ["a menu with no drinks, for a manager", 0, true, "Your menu has no drinks yet", "+ Add Item"],
    ["a menu with no drinks, for a bartender", 0, false, "Your menu has no drinks yet", "Ask an"],
  ])("%s", (_, menuSize, canAdd, title, hint) => {
    const text = emptyGridText(menuSize, canAdd);
    expect(text.title).toBe(title);
    expect(text.hint).toContain(hint);
  });
});
