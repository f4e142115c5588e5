// Taking a payment on the current tab (`handlePayment`): one press sends one
// payment, whole or part, by one method; the service keeps what has been
// paid and closes the tab once its payments cover it. A split bill's
// payments pass through here one at a time.
import { logActivity } from "../core/activity-log";
import { fetchTabOrders, recordPayment } from "../core/api";
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { tabs } from "../core/list-state";
import { hideModal, registerModalPreparer, showModal } from "../core/modals";
import type { Tab } from "../records/tab";
import { showToast } from "../core/toast";
import { refreshTabs } from "../core/working-lists";
import {
  amountField,
  buildPaymentForm,
  chosenMethod,
  methodHolder,
  payButton,
  populatePaymentModal,
  selectPaymentMethod,
} from "./payment-form";
import { amountEntered, PaymentPress } from "./payment-press";
import { printTabReceipt } from "./receipt-preview";
import { onPaymentComplete } from "./split-series";
import { endSplit, splitPaymentInProgress, splitPaymentsRemain } from "./split-state";
import { currentTab, currentTabData, setCurrentTab, setCurrentTabData } from "./tab-state";

interface PaymentAnswer {
  message?: string;
  tab?: Tab;
}

const press = new PaymentPress(() => [payButton()]);

// Opened for the current tab, unless a split payment has filled the form.
async function preparePaymentModal(): Promise<void> {
  if (splitPaymentInProgress || !currentTab) return;
  if (currentTabData) return populatePaymentModal(currentTabData);
  if (!tabs.some((entry) => entry.tab.id === currentTab)) return;
  try {
    const data = await fetchTabOrders(currentTab);
    if (!data) return;
    setCurrentTabData(data);
    populatePaymentModal(data);
  } catch (error) {
    console.error("Loading the tab for payment failed", error);
  }
}

// True when the payment was recorded or queued offline.
export async function handlePayment(): Promise<boolean> {
  const tabId = currentTab;
  if (!tabId) {
    showToast("No tab selected", "error");
    return false;
  }
  const field = amountField();
  if (!field || !methodHolder()) {
    showToast("Payment form not ready", "error");
    return false;
  }
  const amount = amountEntered(field);
  if (amount === null) {
    showToast("Invalid amount", "error");
    return false;
  }
  const method = chosenMethod;
  return press.run(
    () =>
      recordPayment({ tab_id: tabId, amount, payment_method: method }) as Promise<PaymentAnswer>,
    (answer) => paymentRecorded(tabId, amount, method, answer),
  );
}

async function paymentRecorded(
  tabId: string,
  amount: number,
  method: string,
  answer: PaymentAnswer,
): Promise<void> {
  showToast(answer.message || "Payment processed", "success");
  const paid = formatCurrency(amount);
  logActivity(`Processed payment: ${paid} via ${method}`, "payment", tabId, `${paid} ${method}`);
  hideModal("payment");
  if (splitPaymentsRemain()) return onPaymentComplete();

  endSplit();
  setCurrentTabData(null);
  const closed = answer.tab?.status === "paid";
  if (closed && currentTab === tabId) setCurrentTab(null);
  await refreshTabs();
  const stillOpen = tabs.some(
    (entry) => entry.tab.id === currentTab && entry.tab.status === "open",
  );
  if (currentTab && !stillOpen) setCurrentTab(null);
  if (closed) {
    hideModal("tab-details");
    showToast("Tab closed!", "success");
  }
}

// The details modal's "Process Payment".
export function openPaymentModal(): void {
  hideModal("tab-details");
  void showModal("payment");
}

// "Pay & Print": the receipt preview of the tab, or of the split payment in
// progress, over this modal; its "Print & Pay" pays through `handlePayment`.
function showPreviewBeforePay(): void {
  printTabReceipt(splitPaymentInProgress, handlePayment);
}

// "Cancel" and "×": closing a split payment ends the split; the payments
// already made stay.
function closePaymentModal(): void {
  hideModal("payment");
  endSplit();
}

export function setupPayments(): void {
  buildPaymentForm();
  registerModalPreparer("payment", preparePaymentModal);
  const modal = document.getElementById("payment-modal")!;
  bindActions(modal, {
    cancel: closePaymentModal,
    pay: () => void handlePayment(),
    "pay-print": showPreviewBeforePay,
    "select-method": (option) => selectPaymentMethod(option.dataset.method!),
  });
  modal.querySelector(".modal-close")?.addEventListener("click", closePaymentModal);
  amountField()!.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    void handlePayment();
  });
}
