// The category and icon choices of the drink form, in their order: each
// category's option value with its emoji, and each icon tile's tooltip.
export const DRINK_CATEGORIES: readonly (readonly [value: string, emoji: string])[] = [
  ["Beer", "🍺"],
  ["Spirits", "🥃"],
  ["Wine", "🍷"],
  ["Cider", "🍎"],
  ["Soft Drinks", "🥤"],
  ["Mixers", "🫧"],
  ["Juice", "🧃"],
  ["Water", "💧"],
  ["Energy Drinks", "⚡"],
  ["Draft Beer", "🍻"],
  ["Gin", "🌿"],
  ["Whisky", "🥃"],
  ["Vodka", "🧊"],
  ["Rum", "🏴‍☠️"],
  ["Tequila", "🌮"],
  ["Snacks", "🍿"],
  ["Kegs", "🛢️"],
  ["Bottles", "🍾"],
  ["Cans", "🥫"],
  ["Other", "📦"],
];

const TILE_NAMES = [
  "Beer",
  "Spirits",
  "Wine",
  "Cider",
  "Soft Drink",
  "Mixer",
  "Juice",
  "Water",
  "Energy",
  "Draft Beer",
  "Gin",
  "Whisky",
  "Vodka",
  "Rum",
  "Tequila",
  "Snacks",
  "Kegs",
  "Bottles",
  "Cans",
  "Other",
];

export const ICON_TILES: readonly (readonly [emoji: string, tooltip: string])[] =
  DRINK_CATEGORIES.map(([, emoji], index) => [emoji, TILE_NAMES[index]] as const);

export const DEFAULT_DRINK_ICON = "🍺";
