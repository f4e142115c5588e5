// The stock list as CSV (`exportStockList`): name, category, stock and
// price of every drink, in list order.
import { downloadCSV, toCSV } from "../core/csv";
import { drinks } from "../core/list-state";
import { showToast } from "../core/toast";
import type { Drink } from "../records/catalogue";

// Names and categories are quoted where they hold a comma, a quote or a
// line break, so that each drink stays one record of four fields.
export function stockListCSV(list: readonly Drink[]): string {
  return toCSV([
    ["Name", "Category", "Stock", "Price"],
    ...list.map((drink) => [
      drink.name ?? "",
      (drink.category as string | undefined) ?? "",
      Number(drink.stock ?? 0),
      Number(drink.price ?? 0),
    ]),
  ]);
}

export function exportStockList(): void {
  if (drinks.length === 0) return showToast("No stock data to export", "error");
  downloadCSV(stockListCSV(drinks), "stock_list.csv");
  showToast("Exported stock list", "success");
}
