// The sales floor: each screen's one-time setup, run once for the page.
import { setupPayments } from "./payment-modal";
import { setupSupervisorApproval } from "./supervisor-approval";
import { setupTabDetails } from "./tab-details";

export function setupSalesFloor(): void {
  setupSupervisorApproval();
  setupPayments();
  setupTabDetails();
}
