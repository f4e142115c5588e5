// The sales floor: each screen's one-time setup, run once for the page.
import { setupReceiptPreview } from "./receipt-preview";
import { setupSupervisorApproval } from "./supervisor-approval";

export function setupSalesFloor(): void {
  setupSupervisorApproval();
  setupReceiptPreview();
}
