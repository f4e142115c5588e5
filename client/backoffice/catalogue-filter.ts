// What the Menu and Stock pages show of the drinks list: the Menu's
// category buttons and the drinks a search (and a category) let through.
// Lower-cased keys are made once per list, so a keystroke over thousands
// of drinks costs one pass of `includes`.
import type { Drink } from "../records/catalogue";

export const ALL_KEY = "all";
const OTHER = "Other";

interface DrinkKeys {
  names: string[];
  categories: string[];
  barcodes: string[];
}
const keysByList = new WeakMap<readonly Drink[], DrinkKeys>();

const lower = (value: unknown) => String(value ?? "").toLowerCase();

function keysOf(list: readonly Drink[]): DrinkKeys {
  let keys = keysByList.get(list);
  if (!keys) {
    keys = {
      names: list.map((drink) => lower(drink.name)),
      categories: list.map((drink) => lower(drink.category)),
      barcodes: list.map((drink) => lower(drink.barcode)),
    };
    keysByList.set(list, keys);
  }
  return keys;
}

// "All", then each category in order of first appearance ("Other" for a
// drink without one), each with its key: "all" or the lower-cased name.
export function menuCategories(list: readonly Drink[]): { key: string; label: string }[] {
  const byKey = new Map<string, string>();
  for (const drink of list) {
    const label = (drink.category as string | undefined) || OTHER;
    if (!byKey.has(label.toLowerCase())) byKey.set(label.toLowerCase(), label);
  }
  return [{ key: ALL_KEY, label: "All" }, ...[...byKey].map(([key, label]) => ({ key, label }))];
}

// Menu: the search text in the name or the category, and the category's
// key (empty counts as "other") the one chosen, unless that is "all".
export function filterMenuDrinks(list: readonly Drink[], search: string, key: string): Drink[] {
  const text = search.toLowerCase();
  const { names, categories } = keysOf(list);
  return list.filter((_, index) => {
    const category = categories[index];
    if (!names[index].includes(text) && !category.includes(text)) return false;
    return key === ALL_KEY || (category || "other") === key;
  });
}

// Stock: the search text in the name, the barcode or the category.
export function filterStockDrinks(list: readonly Drink[], search: string): Drink[] {
  // The keys are made even for an empty search, when the page is drawn,
  // so that the first keystroke finds them ready.
  const { names, categories, barcodes } = keysOf(list);
  const text = search.toLowerCase();
  if (!text) return [...list];
  return list.filter(
    (_, index) =>
      names[index].includes(text) ||
      barcodes[index].includes(text) ||
      categories[index].includes(text),
  );
}
