// The receipt preview (`receipt-modal`): a receipt is shown before its sale
// is paid; "🖨️ Print & Pay" then pays through the flow that opened the
// preview and, once paid, prints that same receipt. The payment flows call
// in here with their own pay function; this module knows none of them.
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { hideModal, showModal } from "../core/modals";
import { currentUser } from "../core/session-state";
import { onSignOut } from "../core/sign-out";
import { settings } from "../core/settings";
import { showToast } from "../core/toast";
import type { WalkInCartLine } from "../records/walk-in";
import {
  generateReceiptHTML,
  generateWalkInReceiptHTML,
  type ReceiptDetails,
} from "./receipt-markup";
import { currentTab, currentTabData } from "./tab-state";

// One person's payment of a split bill, as the payment series hands it over;
// `index` counts from 0.
export interface SplitPaymentInProgress {
  tabId: string;
  index: number;
  amount: number;
  count: number;
  name: string;
}

// Takes the payment; true when it was recorded or queued offline.
export type PayFlow = () => Promise<boolean>;

// Long enough for the preview to leave the screen before the print dialog.
export const PRINT_DELAY_MS = 300;

// Whether the preview shown belongs to a walk-in sale (else to a tab).
export let walkInPaymentMode = false;
// The payment the preview shown will take; a preview pays at most once.
let pendingPay: PayFlow | null = null;
let paying = false;

const printButton = () => document.getElementById("receipt-print-btn") as HTMLButtonElement;

function receiptDetails(): ReceiptDetails {
  return {
    staffName: currentUser?.name ?? "",
    businessName: settings.businessName,
    businessAddress: settings.businessAddress,
    businessEmail: settings.businessEmail,
    businessPhone: settings.businessPhone,
  };
}

function openPreview(receipt: SafeHtml, pay: PayFlow): void {
  setHtml(document.getElementById("receipt-preview")!, receipt);
  pendingPay = pay;
  void showModal("receipt");
}

// The receipt of the split payment in progress, else of the current tab's
// orders. The tab-orders answer must be the one of that tab, so a receipt
// never shows another tab's orders.
export function printTabReceipt(split: SplitPaymentInProgress | null, pay: PayFlow): void {
  const tabId = split?.tabId ?? currentTab;
  const data = currentTabData;
  if (!tabId || !data || data.tab?.id !== tabId) {
    showToast("No tab selected", "error");
    return;
  }
  const receipt = generateReceiptHTML(
    {
      ...receiptDetails(),
      items: split ? [] : (data.orders ?? []),
      paid: Number(data.tab.paid_amount ?? 0),
      customerName: data.customer_name ?? "",
      splitPayment: split
        ? { index: split.index, amount: split.amount, count: split.count }
        : undefined,
    },
    new Date(),
  );
  walkInPaymentMode = false;
  openPreview(receipt, pay);
}

export function printWalkInReceipt(
  cart: WalkInCartLine[],
  amount: number,
  methodKey: string,
  pay: PayFlow,
): void {
  const receipt = generateWalkInReceiptHTML(cart, amount, methodKey, receiptDetails(), new Date());
  walkInPaymentMode = true;
  openPreview(receipt, pay);
}

// "🖨️ Print & Pay". The button stays disabled until the payment answers, so
// a second press can never pay twice; a failed payment prints nothing (its
// flow has shown why).
export async function processPaymentAfterPreview(): Promise<void> {
  const pay = pendingPay;
  if (!pay || paying) return;
  paying = true;
  pendingPay = null;
  printButton().disabled = true;
  hideModal("receipt");
  try {
    if (await pay()) setTimeout(() => window.print(), PRINT_DELAY_MS);
  } finally {
    // Unless a new preview opened meanwhile, the flow of this one is done.
    if (!pendingPay) walkInPaymentMode = false;
    paying = false;
    printButton().disabled = false;
  }
}

// "Cancel" and "×": nothing is paid, and the next preview pays through the
// flow that opens it.
function forgetPreview(): void {
  pendingPay = null;
  walkInPaymentMode = false;
}

function closeReceiptPreview(): void {
  hideModal("receipt");
  forgetPreview();
}

// Prints `sheet`, a report laid out for the receipt paper, through the
// receipt's print style sheet. No preview waits to be paid meanwhile.
export function printOnReceiptPaper(sheet: SafeHtml): void {
  closeReceiptPreview();
  setHtml(document.getElementById("receipt-preview")!, sheet);
  window.print();
}

// The next user of the till neither pays nor prints the last one's sale.
function clearReceiptPreview(): void {
  closeReceiptPreview();
  document.getElementById("receipt-preview")?.replaceChildren();
}

export function setupReceiptPreview(): void {
  const modal = document.getElementById("receipt-modal")!;
  document.getElementById("receipt-modal-title")!.textContent = "🖨️ Print Receipt";
  setHtml(
    document.getElementById("receipt-modal-body")!,
    html`<div class="receipt-preview" id="receipt-preview"></div>`,
  );
  setHtml(
    document.getElementById("receipt-modal-footer")!,
    html`<button type="button" class="btn btn-secondary" data-action="cancel">Cancel</button>
      <button type="button" class="btn btn-primary" id="receipt-print-btn" data-action="print">
        🖨️ Print &amp; Pay
      </button>`,
  );
  bindActions(modal, {
    cancel: closeReceiptPreview,
    print: () => void processPaymentAfterPreview(),
  });
  // The header's "×" hides the modal by itself; it also forgets the payment.
  modal.querySelector(".modal-close")?.addEventListener("click", forgetPreview);
  onSignOut(clearReceiptPreview);
}
