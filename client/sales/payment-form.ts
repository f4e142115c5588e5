// The payment modal's form: what is owed, the amount to pay and the method,
// filled either for a whole tab or for one person's share of a split.
import { currencyOf, formatCurrency } from "../core/currency";
import { html, setHtml } from "../core/html";
import type { TabOrders } from "../core/pending-overlay";
import { settings } from "../core/settings";
import { defaultMethod, markSelectedMethod, renderMethodOptions } from "./payment-methods";
import { seriesTitle, type SplitPayment } from "./split-check";
import { centsToAmount, toCents } from "./money";
import { customerNameOf, initialOf } from "./open-tabs";
import { tabFigures } from "./tab-figures";

export const PAYMENT_TITLE = "💰 Process Payment";

export let chosenMethod = "cash";

const element = (id: string) => document.getElementById(id);

export const amountField = () => element("payment-amount") as HTMLInputElement | null;
export const methodHolder = () => element("payment-methods");
export const payButton = () => element("pay-btn") as HTMLButtonElement | null;

// Drawn once; filling it later changes only texts, values and the options.
export function buildPaymentForm(): void {
  setHtml(
    element("payment-modal-body")!,
    html`<div class="payment-summary">
        <div class="avatar payment-avatar" id="payment-avatar">U</div>
        <div>
          <div class="payment-customer" id="payment-customer-name"></div>
          <div class="muted">Tab Payment</div>
        </div>
      </div>
      <div class="payment-row"><span>Total Due</span><span id="payment-total-due"></span></div>
      <div class="payment-row"><span>Already Paid</span><span id="payment-already-paid"></span></div>
      <div class="payment-row payment-balance">
        <span>Balance</span><strong id="payment-balance"></strong>
      </div>
      <label for="payment-amount">Payment Amount *</label>
      <div class="amount-input">
        <span class="currency-prefix" id="payment-currency-symbol"></span>
        <input id="payment-amount" type="number" step="0.01" min="0" placeholder="0.00" />
      </div>
      <label>Payment Method</label>
      <div class="payment-methods" id="payment-methods"></div>`,
  );
  setHtml(
    element("payment-modal-footer")!,
    html`<button type="button" class="btn" data-action="cancel">Cancel</button>
      <button type="button" class="btn btn-primary" id="pay-btn" data-action="pay">Pay</button>
      <button type="button" class="btn" data-action="pay-print">Pay &amp; Print</button>`,
  );
}

interface Shown {
  title: string;
  name: string;
  totalCents: number;
  paidCents: number;
  balanceCents: number;
  method: string;
}

function show(figures: Shown): void {
  element("payment-modal-title")!.textContent = figures.title;
  element("payment-customer-name")!.textContent = figures.name;
  element("payment-avatar")!.textContent = initialOf(figures.name);
  element("payment-total-due")!.textContent = formatCurrency(centsToAmount(figures.totalCents));
  element("payment-already-paid")!.textContent = formatCurrency(centsToAmount(figures.paidCents));
  element("payment-balance")!.textContent = formatCurrency(centsToAmount(figures.balanceCents));
  element("payment-currency-symbol")!.textContent = currencyOf(settings.currency).symbol;
  amountField()!.value = centsToAmount(figures.balanceCents).toFixed(2);
  chosenMethod = figures.method;
  setHtml(methodHolder()!, renderMethodOptions(figures.method));
  payButton()!.disabled = false;
}

// The whole balance is offered; it may be edited to pay part of it or more.
export function populatePaymentModal(data: TabOrders): void {
  show({
    title: PAYMENT_TITLE,
    name: customerNameOf({ ...data, customer_name: data.customer_name ?? undefined }),
    ...tabFigures(data),
    method: defaultMethod(),
  });
}

// One person's share of a split, paid in cash unless another method is picked.
export function showSplitPaymentForm(payment: SplitPayment): void {
  const cents = toCents(payment.amount);
  show({
    title: seriesTitle(payment),
    name: payment.name,
    totalCents: cents,
    paidCents: 0,
    balanceCents: cents,
    method: "cash",
  });
}

export function selectPaymentMethod(method: string): void {
  chosenMethod = method;
  const holder = methodHolder();
  if (holder) markSelectedMethod(holder, method);
}
