// The twenty categories of the drink and warehouse item forms, in their
// order, each with its emoji; the icon tiles offer the same emojis.
export interface CategoryChoice {
  value: string;
  emoji: string;
  tileTitle: string;
}

export const CATEGORY_CHOICES: readonly CategoryChoice[] = [
  { value: "Beer", emoji: "🍺", tileTitle: "Beer" },
  { value: "Spirits", emoji: "🥃", tileTitle: "Spirits" },
  { value: "Wine", emoji: "🍷", tileTitle: "Wine" },
  { value: "Cider", emoji: "🍎", tileTitle: "Cider" },
  { value: "Soft Drinks", emoji: "🥤", tileTitle: "Soft Drink" },
  { value: "Mixers", emoji: "🫧", tileTitle: "Mixer" },
  { value: "Juice", emoji: "🧃", tileTitle: "Juice" },
  { value: "Water", emoji: "💧", tileTitle: "Water" },
  { value: "Energy Drinks", emoji: "⚡", tileTitle: "Energy" },
  { value: "Draft Beer", emoji: "🍻", tileTitle: "Draft Beer" },
  { value: "Gin", emoji: "🌿", tileTitle: "Gin" },
  { value: "Whisky", emoji: "🥃", tileTitle: "Whisky" },
  { value: "Vodka", emoji: "🧊", tileTitle: "Vodka" },
  { value: "Rum", emoji: "🏴‍☠️", tileTitle: "Rum" },
  { value: "Tequila", emoji: "🌮", tileTitle: "Tequila" },
  { value: "Snacks", emoji: "🍿", tileTitle: "Snacks" },
  { value: "Kegs", emoji: "🛢️", tileTitle: "Kegs" },
  { value: "Bottles", emoji: "🍾", tileTitle: "Bottles" },
  { value: "Cans", emoji: "🥫", tileTitle: "Cans" },
  { value: "Other", emoji: "📦", tileTitle: "Other" },
];

export const DEFAULT_DRINK_ICON = "🍺";
