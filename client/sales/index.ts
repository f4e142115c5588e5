// The sales floor: its pages, the Active Tabs panel and the modals, set up
// once for the page.
import { registerPage, setTabsListRenderer } from "../core/navigation";
import { onSignOut } from "../core/sign-out";
import { removeOrder } from "./order-removal";
import { setupPayments } from "./payment-modal";
import { closeBarcodeScanner, openBarcodeScanner } from "./barcode-scanner";
import { redrawPOSAfterSale, setupPOSPage, showPOSPage } from "./pos-page";
import { printWalkInReceipt, setupReceiptPreview } from "./receipt-preview";
import { setupBarcodeScanner } from "./scanner-modal";
import { setupSupervisorApproval } from "./supervisor-approval";
import { endSplit } from "./split-state";
import { setupTabDetails, showTabDetails } from "./tab-details";
import { setupTabModal } from "./tab-modal";
import { renderTabsList, setupTabsPanel } from "./tabs-panel";
import { renderTabsPage, setupTabsPage } from "./tabs-page";
import { setCurrentTab, setCurrentTabData } from "./tab-state";
import {
  addToWalkInCart,
  leaveWalkInMode,
  setupWalkInCart,
  toggleWalkInMode,
} from "./walk-in-cart";
import { processWalkInPayment, setupWalkInPayment } from "./walk-in-payment";

// The next user of the till starts with no current tab, no split under way
// and no cart, and no camera left running behind a scanner opened before
// the sign-out.
function forgetSignedOutUser(): void {
  closeBarcodeScanner();
  setCurrentTab(null);
  setCurrentTabData(null);
  endSplit();
  leaveWalkInMode();
}

export function setupSalesFloor(): void {
  onSignOut(forgetSignedOutUser);
  setupSupervisorApproval();
  registerPage("pos", { show: showPOSPage, redrawAfterDataChange: redrawPOSAfterSale });
  registerPage("tabs", { show: renderTabsPage });
  setTabsListRenderer(renderTabsList);
  setupPOSPage({ addToWalkInCart, toggleWalkInMode, openBarcodeScanner });
  setupTabsPanel({ showTabDetails: (tabId) => void showTabDetails(tabId), removeOrder });
  setupTabsPage((tabId) => void showTabDetails(tabId));
  setupTabModal();
  setupWalkInCart(processWalkInPayment);
  setupWalkInPayment(printWalkInReceipt);
  setupPayments();
  setupTabDetails();
  setupBarcodeScanner();
  setupReceiptPreview();
}
