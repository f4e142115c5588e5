// The walk-in payment modal: the cart's total, the amount handed over and
// the method; "Pay" records the sale, "Pay & Print" shows the receipt first.
import { logActivity } from "../core/activity-log";
import { currencyOf, formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { hideModal, showModal } from "../core/modals";
import { highlightNavItem, showPage } from "../core/navigation";
import { settings } from "../core/settings";
import { showToast } from "../core/toast";
import type { WalkInCartLine } from "../records/walk-in";
import { reloadDrinks } from "./floor-refresh";
import { cartTotalCents, centsToAmount } from "./money";
import { defaultMethod, markSelectedMethod, renderMethodOptions } from "./payment-methods";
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
let paying = false;
let printReceipt: PrintWalkInReceipt | null = null;

const amountField = () => document.getElementById("walkin-payment-amount") as HTMLInputElement;
const payButtons = () =>
  document.querySelectorAll<HTMLButtonElement>("#walkin-payment-modal [data-pays]");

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
      <div class="amount-input">
        <span class="currency-prefix">${currencyOf(settings.currency).symbol}</span>
        <input
          id="walkin-payment-amount"
          type="number"
          step="0.01"
          min="0"
          placeholder="0.00"
          value="${total.toFixed(2)}"
        />
      </div>
      <label>Payment Method</label>
      <div class="payment-methods">${renderMethodOptions(chosenMethod)}</div>`,
  );
  void showModal("walkin-payment");
}

export function selectWalkInPaymentMethod(key: string): void {
  chosenMethod = key;
  markSelectedMethod(document.getElementById("walkin-payment-modal")!, key);
}

function enteredAmount(): number {
  return parseFloat(amountField()?.value ?? "");
}

// True when the whole sale is recorded (or queued offline). The pay
// buttons stay disabled from the press until the answer, so that one sale
// is never sent twice.
export async function handleWalkInPayment(): Promise<boolean> {
  if (paying) return false;
  const amount = enteredAmount();
  if (!Number.isFinite(amount) || amount <= 0) {
    showToast("Invalid amount", "error");
    return false;
  }
  paying = true;
  payButtons().forEach((button) => (button.disabled = true));
  try {
    await recordWalkInSale(walkInCart, chosenMethod);
  } catch (error) {
    console.error("Walk-in sale failed", error);
    showToast("Payment failed", "error");
    return false;
  } finally {
    paying = false;
    payButtons().forEach((button) => (button.disabled = false));
  }
  forgetWalkInAttempts();
  showToast("Payment processed - Walk-in sale complete!", "success");
  const shown = formatCurrency(amount);
  logActivity(
    `Processed walk-in payment: ${shown} via ${chosenMethod}`,
    "payment",
    "walk-in",
    `${shown} ${chosenMethod}`,
  );
  await reloadDrinks();
  hideModal("walkin-payment");
  emptyWalkInCart();
  highlightNavItem("pos");
  showPage("pos");
  return true;
}

export function showWalkInPreviewBeforePay(): void {
  if (paying || !printReceipt) return;
  const amount = enteredAmount();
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
