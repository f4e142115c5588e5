// The sales floor: each screen's one-time setup, run once for the page.
import { setupSupervisorApproval } from "./supervisor-approval";
import { setupBarcodeScanner } from "./scanner-modal";

export function setupSalesFloor(): void {
  setupSupervisorApproval();
  setupBarcodeScanner();
}
