// The stock level of a drink as the Menu cards and the Stock table show it.
export type StockLevel = "high" | "medium" | "low" | "out";

export interface StockLevelView {
  level: StockLevel;
  text: string;
}

// Above 20 plenty, above 5 low, above 0 critical; absent counts as 0.
export function stockLevel(stock: number | null | undefined): StockLevelView {
  const units = Number(stock ?? 0);
  if (units > 20) return { level: "high", text: "In Stock" };
  if (units > 5) return { level: "medium", text: "Low Stock" };
  if (units > 0) return { level: "low", text: "Critical" };
  return { level: "out", text: "Out of Stock" };
}
