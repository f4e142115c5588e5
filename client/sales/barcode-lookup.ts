// A scanned or typed code names a drink only by its exact barcode (case and
// all); when several drinks share it, the first in list order wins.
import type { Drink } from "../records/catalogue";

export function findDrinkByBarcode(code: string, list: readonly Drink[]): Drink | undefined {
  return list.find((drink) => drink.barcode === code);
}
