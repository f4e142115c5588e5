// Figures of store-room items, worked in hundredths like the service keeps
// them: stock 2.5 is 250, a cost of 0.33 is 33 cents.
import { toCents } from "../sales/money";
import type { WarehouseItem } from "../records/catalogue";

export type ItemStatus = "ok" | "low" | "out";

export const STATUS_TEXT: Record<ItemStatus, string> = {
  ok: "OK",
  low: "Low Stock",
  out: "Out of Stock",
};

const hundredths = (value: unknown) => toCents(value ?? 0);

export function isLow(item: WarehouseItem): boolean {
  return hundredths(item.current_stock) <= hundredths(item.min_stock_level);
}

export function itemStatus(item: WarehouseItem): ItemStatus {
  if (!isLow(item)) return "ok";
  return hundredths(item.current_stock) > 0 ? "low" : "out";
}

// Stock times cost, to the nearest cent.
export function itemValueCents(item: WarehouseItem): number {
  return Math.round((hundredths(item.current_stock) * hundredths(item.cost_per_unit)) / 100);
}

// The selling price, or 2.5 times the cost when none is set (half a cent
// rounded up, as the service prices a drink it makes from the item).
export function shownSellingPriceCents(item: WarehouseItem): number {
  const price = hundredths(item.selling_price);
  return price > 0 ? price : Math.floor((hundredths(item.cost_per_unit) * 5 + 1) / 2);
}

export interface WarehouseTotals {
  count: number;
  low: number;
  valueCents: number;
}

export function warehouseTotals(items: readonly WarehouseItem[]): WarehouseTotals {
  let low = 0;
  let valueCents = 0;
  for (const item of items) {
    if (isLow(item)) low += 1;
    valueCents += itemValueCents(item);
  }
  return { count: items.length, low, valueCents };
}

// Cents as text with two decimals, exact for any whole number of cents.
export function centsText(cents: number): string {
  const sign = cents < 0 ? "-" : "";
  const whole = Math.abs(cents);
  return `${sign}${Math.floor(whole / 100)}.${String(whole % 100).padStart(2, "0")}`;
}
