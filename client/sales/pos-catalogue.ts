// What the POS grid shows of the drinks list: its category buttons and their
// icons, the drinks a search and a category let through, and the drink the
// Enter key (a keyboard-wedge scanner's last key) picks.
import { BEER_TO_TEQUILA, firstMatchingIcon, type IconRule } from "../backoffice/drink-icons";
import type { Drink } from "../records/catalogue";
import { findDrinkByBarcode } from "./barcode-lookup";

export const ALL = "All";
export const OTHER = "Other";

const CATEGORY_ICONS: readonly IconRule[] = [
  ...BEER_TO_TEQUILA,
  [["non", "soft"], "🥤"],
  [["coffee"], "☕"],
  [["juice"], "🧃"],
  [["energy"], "⚡"],
];

export function getPOSCategoryIcon(category: string): string {
  if (category.toLowerCase() === "all") return "📋";
  return firstMatchingIcon(category, CATEGORY_ICONS, "🍻");
}

const categoryOf = (drink: Drink) => (drink.category as string | undefined) || OTHER;

// "All", then each category in order of first appearance; names compare as
// exact text.
export function buildCategories(drinks: readonly Drink[]): string[] {
  return [ALL, ...new Set(drinks.map(categoryOf))];
}

// Lower-cased names and barcodes, made once per drinks list: a keystroke
// then costs one pass of `includes` over the list.
interface SearchKeys {
  names: string[];
  barcodes: string[];
}
const searchKeys = new WeakMap<readonly Drink[], SearchKeys>();

function keysOf(drinks: readonly Drink[]): SearchKeys {
  let keys = searchKeys.get(drinks);
  if (!keys) {
    keys = {
      names: drinks.map((drink) => String(drink.name ?? "").toLowerCase()),
      barcodes: drinks.map((drink) => String(drink.barcode ?? "").toLowerCase()),
    };
    searchKeys.set(drinks, keys);
  }
  return keys;
}

// The drinks whose name or barcode holds the (untrimmed) search text in any
// case and whose category is the chosen one, in list order.
export function filterDrinks(drinks: readonly Drink[], search: string, category: string): Drink[] {
  const text = search.toLowerCase();
  const keys = keysOf(drinks);
  return drinks.filter((drink, index) => {
    if (text && !keys.names[index].includes(text) && !keys.barcodes[index].includes(text)) {
      return false;
    }
    return category === ALL || categoryOf(drink) === category;
  });
}

// The drink the Enter key picks for `typed`: the first whose barcode equals
// the trimmed text exactly, else the only one whose name holds it in any
// case. "none" when no name holds it, "several" when more than one does.
export function drinkForEnter(
  drinks: readonly Drink[],
  typed: string,
): Drink | "none" | "several" | null {
  const text = typed.trim();
  if (!text) return null;
  const byBarcode = findDrinkByBarcode(text, drinks);
  if (byBarcode) return byBarcode;
  const lower = text.toLowerCase();
  const names = keysOf(drinks).names;
  const matches = drinks.filter((_, index) => names[index].includes(lower));
  if (matches.length === 0) return "none";
  return matches.length === 1 ? matches[0] : "several";
}

export interface EmptyGridText {
  icon: string;
  title: string;
  hint: string;
}

// What an empty grid says: a menu with no drinks at all needs drinks added
// (by someone allowed to), not a different search.
export function emptyGridText(menuSize: number, canAddDrinks: boolean): EmptyGridText {
  if (menuSize > 0) {
    return { icon: "🔍", title: "No items found", hint: "Try adjusting your search or category" };
  }
  return {
    icon: "🍹",
    title: "Your menu has no drinks yet",
    hint: canAddDrinks
      ? "Open Stock in the sidebar and press + Add Item: each drink you add shows here, ready to sell."
      : "Ask an administrator or supervisor to add drinks under Stock: they show here, ready to sell.",
  };
}
