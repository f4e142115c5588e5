// The "📥 Export" tool: the warehouse list saved as a CSV file.
import { downloadCSV } from "../core/csv";
import { warehouseItems } from "../core/list-state";
import { showToast } from "../core/toast";
import { warehouseListCSV } from "./warehouse-csv";

export function exportWarehouseList(): void {
  if (warehouseItems.length === 0) return showToast("No warehouse data to export", "error");
  downloadCSV(warehouseListCSV(warehouseItems), "warehouse_list.csv");
  showToast("Exported warehouse list", "success");
}
