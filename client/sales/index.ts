// The sales floor: its pages, the Active Tabs panel and the modals, set up
// once for the page.
import { registerPage, setTabsListRenderer } from "../core/navigation";
import { onSignOut } from "../core/sign-out";
import { redrawPOSAfterSale, setupPOSPage, showPOSPage } from "./pos-page";
import { printWalkInReceipt, setupReceiptPreview } from "./receipt-preview";
import { setupSupervisorApproval } from "./supervisor-approval";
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

// Filled in as the details, removal and scanner screens land.
const notYet = () => {};

// The next user of the till starts with no current tab and no cart.
function forgetSignedOutUser(): void {
  setCurrentTab(null);
  setCurrentTabData(null);
  leaveWalkInMode();
}

export function setupSalesFloor(): void {
  onSignOut(forgetSignedOutUser);
  setupSupervisorApproval();
  registerPage("pos", { show: showPOSPage, redrawAfterDataChange: redrawPOSAfterSale });
  registerPage("tabs", { show: renderTabsPage });
  setTabsListRenderer(renderTabsList);
  setupPOSPage({ addToWalkInCart, toggleWalkInMode, openBarcodeScanner: notYet });
  setupTabsPanel({ showTabDetails: notYet, removeOrder: notYet });
  setupTabsPage(notYet);
  setupTabModal();
  setupWalkInCart(processWalkInPayment);
  setupWalkInPayment(printWalkInReceipt);
  setupReceiptPreview();
}
