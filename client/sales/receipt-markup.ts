// The two receipt layouts of the 58 mm printer, built as markup: the tab
// receipt (a tab's orders, or one person's share of a split) and the walk-in
// receipt (the cart, the method and the change). Pure functions of their
// arguments, the clock included; amounts are summed in whole cents.
import { formatCurrency } from "../core/currency";
import { html, type SafeHtml } from "../core/html";
import type { WalkInCartLine } from "../records/walk-in";
import { centsToAmount, toCents } from "./money";
import { methodIcon, methodLabel } from "./payment-methods";
import { drinkNameOf, orderOf, type OrderEntry } from "./tab-state";

// Who sold and where: the signed-in user's name and the business settings.
export interface ReceiptDetails {
  staffName: string;
  businessName: string;
  businessAddress: string;
  businessEmail: string;
  businessPhone: string;
}

// One person's payment of a split bill; `index` counts from 0.
export interface SplitShare {
  index: number;
  amount: number;
  count: number;
}

export interface ReceiptData extends ReceiptDetails {
  // Left empty for a split payment.
  items: OrderEntry[];
  // What the tab had received before the payment being taken.
  paid: number;
  customerName: string;
  splitPayment?: SplitShare;
}

interface ItemLine {
  name: string;
  quantity: string;
  cents: number;
}

const TAB_BUSINESS_NAME = "Tapro Bar";
const WALK_IN_BUSINESS_NAME = "Tapro";
const DEFAULT_ADDRESS = "Main Street, City";
const DEFAULT_PHONE = "+265 999 999 999";
const DEFAULT_STAFF = "POS";

const orDefault = (value: string | undefined, fallback: string) =>
  value?.trim() ? value : fallback;
const money = (cents: number) => formatCurrency(centsToAmount(cents));
const lineCents = (price: unknown, quantity: unknown) =>
  Math.round(toCents(price) * Number(quantity)) || 0;
const sumCents = (lines: ItemLine[]) => lines.reduce((sum, line) => sum + line.cents, 0);
const pad2 = (value: number) => String(value).padStart(2, "0");

// Number, date and time of a receipt made at `now`, in the device's time
// zone. The number is for the customer's eye only: it is neither unique nor
// kept anywhere.
function stampOf(now: Date) {
  return {
    number: String(now.getTime()).slice(-6),
    date: `${pad2(now.getDate())}/${pad2(now.getMonth() + 1)}/${pad2(now.getFullYear() % 100)}`,
    time: `${pad2(now.getHours())}:${pad2(now.getMinutes())}`,
  };
}

function header(details: ReceiptDetails, businessName: string, withLogo: boolean): SafeHtml {
  const email = details.businessEmail?.trim() ? html`${details.businessEmail}<br />` : null;
  return html`<div class="receipt-header">
    ${withLogo ? html`<div class="receipt-logo"></div>` : null}
    <div class="receipt-business">${orDefault(details.businessName, businessName)}</div>
    <div class="receipt-info">
      ${orDefault(details.businessAddress, DEFAULT_ADDRESS)}<br />${email}Tel:
      ${orDefault(details.businessPhone, DEFAULT_PHONE)}
    </div>
  </div>`;
}

const infoLines = (lines: string[]) =>
  html`<div class="receipt-meta">${lines.map((line) => html`<div>${line}</div>`)}</div>`;

const divider = html`<div class="receipt-divider"></div>`;

function itemRows(lines: ItemLine[]): SafeHtml {
  return html`<div class="receipt-items">
    ${lines.map(
      (line) =>
        html`<div class="receipt-item">
          <span class="receipt-item-name">${line.name}</span>
          <span class="receipt-item-qty">${line.quantity}</span>
          <span class="receipt-item-amount">${money(line.cents)}</span>
        </div>`,
    )}
  </div>`;
}

const totalRow = (label: string, value: string) =>
  html`<div class="receipt-total-row"><span>${label}</span><span>${value}</span></div>`;

const grandTotalRow = (cents: number) =>
  html`<div class="receipt-total-row receipt-grand-total">
    <span>TOTAL:</span><span>${money(cents)}</span>
  </div>`;

const footer = (date: string) =>
  html`<div class="receipt-footer">
    <div>Thank you for visiting!</div>
    <div>Please come again</div>
    <div>${date}</div>
  </div>`;

// The split share alone, else the tab's orders, else the amount already
// paid as one "Payment" line.
function tabItemLines(data: ReceiptData): ItemLine[] {
  const split = data.splitPayment;
  if (split) {
    const name = `Split Payment ${split.index + 1} of ${split.count}`;
    return [{ name, quantity: "1", cents: toCents(split.amount) }];
  }
  if (data.items.length === 0)
    return [{ name: "Payment", quantity: "1", cents: toCents(data.paid) }];
  return data.items.map((entry) => {
    const order = orderOf(entry);
    return {
      name: drinkNameOf(entry) || "Item",
      quantity: `x${order.quantity}`,
      cents: lineCents(order.unit_price, order.quantity),
    };
  });
}

export function generateReceiptHTML(data: ReceiptData, now: Date): SafeHtml {
  const stamp = stampOf(now);
  const lines = tabItemLines(data);
  const subtotal = sumCents(lines);
  const paid = toCents(data.paid);
  const change = paid - subtotal;
  return html`<div class="receipt">
    ${header(data, TAB_BUSINESS_NAME, false)}
    ${infoLines([
      `Receipt #: ${stamp.number}`,
      `Date: ${stamp.date} ${stamp.time}`,
      `Customer: ${orDefault(data.customerName, "Unknown")}`,
      `Staff: ${orDefault(data.staffName, DEFAULT_STAFF)}`,
    ])}
    ${divider} ${itemRows(lines)}
    <div class="receipt-totals">
      ${totalRow("Subtotal:", money(subtotal))}
      ${paid > 0 ? totalRow("Paid:", money(paid)) : null}
      ${change > 0 ? totalRow("Change:", money(change)) : null} ${grandTotalRow(subtotal)}
    </div>
    ${footer(stamp.date)}
  </div>`;
}

// `amount` is what the customer handed over; the change is shown even when
// negative, so a short payment is plain to see.
export function generateWalkInReceiptHTML(
  cart: WalkInCartLine[],
  amount: number,
  methodKey: string,
  details: ReceiptDetails,
  now: Date,
): SafeHtml {
  const stamp = stampOf(now);
  const lines = cart.map((line) => ({
    name: line.drink_name,
    quantity: `x${line.quantity}`,
    cents: lineCents(line.price, line.quantity),
  }));
  const total = sumCents(lines);
  const handedOver = toCents(amount);
  return html`<div class="receipt">
    ${header(details, WALK_IN_BUSINESS_NAME, true)}
    ${infoLines([
      `Receipt #: ${stamp.number}`,
      `Date: ${stamp.date} ${stamp.time}`,
      "Type: Walk-in Sale",
      `Staff: ${orDefault(details.staffName, DEFAULT_STAFF)}`,
    ])}
    ${divider} ${itemRows(lines)}
    <div class="receipt-totals">
      ${grandTotalRow(total)}
      ${totalRow("Payment:", `${methodIcon(methodKey)} ${methodLabel(methodKey)}`)}
      ${totalRow("Amount:", money(handedOver))} ${totalRow("Change:", money(handedOver - total))}
    </div>
    ${footer(stamp.date)}
  </div>`;
}
