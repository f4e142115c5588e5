// The payments of a split bill, taken strictly one after another: each is
// offered in the payment modal only once the one before it succeeded.
import { fetchTabOrders } from "../core/api";
import { formatCurrency } from "../core/currency";
import { showModal } from "../core/modals";
import { showToast } from "../core/toast";
import { showSplitPaymentForm } from "./payment-form";
import { endSplit, splitPaymentInProgress, takeNextSplitPayment } from "./split-state";
import { setCurrentTab, setCurrentTabData } from "./tab-state";

const NEXT_PAYMENT_DELAY_MS = 500;

export async function processNextSplitPayment(): Promise<void> {
  const payment = takeNextSplitPayment();
  if (!payment) return;
  const data = await fetchTabOrders(payment.tabId).catch((error: unknown) => {
    console.error("Loading the tab of the split failed", error);
    return null;
  });
  if (!data) {
    showToast("Failed to load tab data", "error");
    endSplit();
    return;
  }
  setCurrentTabData(data);
  setCurrentTab(payment.tabId);
  showSplitPaymentForm(payment);
  await showModal("payment");
}

// A payment of the series succeeded and more are to come.
export function onPaymentComplete(): void {
  const done = splitPaymentInProgress;
  if (done) {
    const place = `${done.index + 1} of ${done.count}`;
    showToast(`Payment ${place} completed for ${formatCurrency(done.amount)}`, "success");
  }
  setTimeout(() => void processNextSplitPayment(), NEXT_PAYMENT_DELAY_MS);
}
