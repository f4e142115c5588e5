// Reads the store room's items and movements together and redraws the
// warehouse page when it is still the one shown.
import { fetchTransferHistory, fetchWarehouse } from "../core/api";
import { setWarehouseItems } from "../core/list-state";
import { redrawIfShown } from "../core/navigation";
import { setTransferHistory, type StockTransfer } from "./warehouse-state";

export const WAREHOUSE_PAGE = "warehouse";

export async function loadWarehouse(): Promise<void> {
  const [items, history] = await Promise.all([fetchWarehouse(), fetchTransferHistory()]);
  setWarehouseItems(items);
  setTransferHistory(history as StockTransfer[]);
  redrawIfShown(WAREHOUSE_PAGE);
}
