// The card icon of a drink category (`getDrinkIcon`): the lower-cased
// category is tested against substrings in order; the first hit wins.
export type IconRule = readonly [words: readonly string[], icon: string];

export function firstMatchingIcon(
  category: string | null | undefined,
  rules: readonly IconRule[],
  fallback: string,
): string {
  const name = (category ?? "").toLowerCase();
  const hit = rules.find(([words]) => words.some((word) => name.includes(word)));
  return hit ? hit[1] : fallback;
}

// The rules the POS category buttons share with the cards, in their order.
export const BEER_TO_TEQUILA: readonly IconRule[] = [
  [["beer"], "🍺"],
  [["wine"], "🍷"],
  [["cocktail"], "🍸"],
  [["spirit", "whiskey", "bourbon"], "🥃"],
  [["vodka"], "🧊"],
  [["gin"], "🌿"],
  [["rum"], "🏝️"],
  [["tequila"], "🌵"],
];

const DRINK_ICONS: readonly IconRule[] = [
  ...BEER_TO_TEQUILA,
  [["liqueur", "cordial"], "🍯"],
  [["non", "soft", "soda"], "🥤"],
  [["coffee", "espresso"], "☕"],
  [["juice"], "🧃"],
  [["water"], "💧"],
  [["energy", "red bull"], "⚡"],
];

export function getDrinkIcon(category: string | null | undefined): string {
  return firstMatchingIcon(category, DRINK_ICONS, "🍻");
}
