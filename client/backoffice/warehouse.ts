// The warehouse screens, set up once for the page.
import { registerPage } from "../core/navigation";
import { drawWarehousePage, showWarehousePage } from "./warehouse-page";
import { WAREHOUSE_PAGE } from "./warehouse-load";

export function setupWarehouse(): void {
  registerPage(WAREHOUSE_PAGE, {
    show: showWarehousePage,
    redrawAfterDataChange: drawWarehousePage,
  });
}
