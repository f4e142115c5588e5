// The walk-in payment modal: the cart's total, the amount handed over and
// the method; "Pay" records the sale, "Pay & Print" shows the receipt first.
import { logActivity } from "../core/activity-log";
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { hideModal, showModal } from "../core/modals";
import { highlightNavItem, showPage } from "../core/navigation";
import { showToast } from "../core/toast";
import type { WalkInCartLine } from "../records/walk-in";
import { reloadDrinks } from "../core/drinks-reload";
import { amountInput } from "./amount-input";
import { cartTotalCents, centsToAmount } from "./money";
import { defaultMethod, markSelectedMethod, renderMethodOptions } from "./payment-methods";
import { amountEntered, PaymentPress } from "./payment-press";
import { emptyWalkInCart } from "./walk-in-cart";
import { forgetWalkInAttempts, recordWalkInSale } from "./walk-in-sale";
import { walkInCart } from "./walk-in-state";

export type PrintWalkInReceipt = (
  cart: WalkInCartLine[],
  amount: number,
  methodKey: string,
  pay: () => Promise<boolean>,
) => void;

let chosenMethod = "cash";
let printReceipt: PrintWalkInReceipt | null = null;

const amountField = () => document.getElementById("walkin-payment-amount") as HTMLInputElement;
const press = new PaymentPress(() =>
  document.querySelectorAll<HTMLButtonElement>("#walkin-payment-modal [data-pays]"),
);

export function processWalkInPayment(): void {
  if (walkInCart.length === 0) {
    showToast("Cart is empty", "error");
    return;
  }
  const total = centsToAmount(cartTotalCents(walkInCart));
  chosenMethod = defaultMethod();
  setHtml(
    document.getElementById("walkin-payment-modal-body")!,
    html`<div class="payment-summary">
        <div class="avatar payment-avatar">🏪</div>
        <div>
          <div class="payment-customer">Walk-in Customer</div>
          <div class="muted">Quick Sale</div>
        </div>
      </div>
      <div class="payment-row"><span>Total Amount</span><strong>${formatCurrency(total)}</strong></div>
      <label for="walkin-payment-amount">Payment Amount *</label>
      ${amountInput("walkin-payment-amount", total)}
      <label>Payment Method</label>
      <div class="payment-methods">${renderMethodOptions(chosenMethod)}</div>`,
  );
  void showModal("walkin-payment");
}

export function selectWalkInPaymentMethod(key: string): void {
  chosenMethod = key;
  markSelectedMethod(document.getElementById("walkin-payment-modal")!, key);
}

// True when the whole sale is recorded (or queued offline).
export async function handleWalkInPayment(): Promise<boolean> {
  const field = amountField();
  const amount = field ? amountEntered(field) : null;
  if (amount === null) {
    showToast("Invalid amount", "error");
    return false;
  }
  const method = chosenMethod;
  return press.run(
    () => recordWalkInSale(walkInCart, method),
    () => saleRecorded(amount, method),
  );
}

async function saleRecorded(amount: number, method: string): Promise<void> {
  forgetWalkInAttempts();
  showToast("Payment processed - Walk-in sale complete!", "success");
  const shown = formatCurrency(amount);
  logActivity(
    `Processed walk-in payment: ${shown} via ${method}`,
    "payment",
    "walk-in",
    `${shown} ${method}`,
  );
  await reloadDrinks();
  hideModal("walkin-payment");
  emptyWalkInCart();
  highlightNavItem("pos");
  showPage("pos");
}

export function showWalkInPreviewBeforePay(): void {
  if (press.busy || !printReceipt) return;
  const amount = parseFloat(amountField()?.value ?? "");
  hideModal("walkin-payment");
  printReceipt(
    [...walkInCart],
    Number.isFinite(amount) ? amount : 0,
    chosenMethod,
    handleWalkInPayment,
  );
}

export function setupWalkInPayment(print: PrintWalkInReceipt): void {
  printReceipt = print;
  const modal = document.getElementById("walkin-payment-modal")!;
  document.getElementById("walkin-payment-modal-title")!.textContent = "💰 Walk-in Sale";
  setHtml(
    document.getElementById("walkin-payment-modal-footer")!,
    html`<button type="button" class="btn btn-secondary" data-close-modal="walkin-payment">
        Cancel
      </button>
      <button type="button" class="btn btn-primary" data-pays data-action="pay">Pay</button>
      <button type="button" class="btn btn-primary" data-pays data-action="pay-and-print">
        Pay &amp; Print
      </button>`,
  );
  bindActions(modal, {
    "select-method": (option) => selectWalkInPaymentMethod(option.dataset.method!),
    pay: () => void handleWalkInPayment(),
    "pay-and-print": showWalkInPreviewBeforePay,
  });
}
