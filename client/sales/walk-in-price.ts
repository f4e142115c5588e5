// Changing the price of a walk-in cart line: a new price and why, kept on
// the line as its price override. Administrators and supervisors change it
// at once; bartenders and servers after a supervisor's approval, whose
// single-use token the line carries to the service, which checks it all
// again.
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { hideModal, showModal } from "../core/modals";
import { currentUser } from "../core/session-state";
import { showToast } from "../core/toast";
import type { WalkInCartLine } from "../records/walk-in";
import { amountInput } from "./amount-input";
import { centsToAmount, toCents } from "./money";
import { showSupervisorPasswordModal } from "./supervisor-approval";
import { walkInCart } from "./walk-in-state";

const MAX_REASON = 200;
const MANAGERS = ["admin", "supervisor"];
const FLOOR_STAFF = ["bartender", "server"];

let editedLineId: string | null = null;
let redrawCart: () => void = () => {};

const editedLine = () => walkInCart.find((line) => line.id === editedLineId);
export const listPriceOf = (line: WalkInCartLine) => line.price_override?.list_price ?? line.price;

const field = (id: string) => document.getElementById(id) as HTMLInputElement;

function showError(message: string): void {
  const error = document.getElementById("price-override-error")!;
  error.textContent = message;
  error.hidden = false;
}

export function openPriceOverride(lineId: string): void {
  const role = currentUser?.role ?? "";
  if (!MANAGERS.includes(role) && !FLOOR_STAFF.includes(role)) {
    showToast("You do not have permission to change prices", "error");
    return;
  }
  editedLineId = lineId;
  const line = editedLine();
  if (!line) return;
  setHtml(
    document.getElementById("price-override-modal-body")!,
    html`<p class="muted">${line.drink_name}: list price ${formatCurrency(listPriceOf(line))}</p>
      <label for="price-override-amount">New price *</label>
      ${amountInput("price-override-amount", line.price)}
      <label for="price-override-reason">Reason *</label>
      <input
        id="price-override-reason"
        type="text"
        maxlength="${MAX_REASON}"
        placeholder="Why the price changes"
        value="${line.price_override?.reason ?? ""}"
      />
      <div id="price-override-error" class="form-error" hidden></div>`,
  );
  document.getElementById("price-override-list-price")!.hidden = !line.price_override;
  void showModal("price-override");
}

function setPrice(line: WalkInCartLine, price: number, reason: string, approval: string | null) {
  const listPrice = listPriceOf(line);
  line.price = price;
  line.price_override =
    toCents(price) === toCents(listPrice) ? undefined : { list_price: listPrice, reason, approval };
  hideModal("price-override");
  redrawCart();
  showToast(`Price of ${line.drink_name} set to ${formatCurrency(price)}`, "success");
}

export function applyPriceOverride(): void {
  const line = editedLine();
  if (!line) return;
  const text = field("price-override-amount").value.trim();
  const price = text === "" ? NaN : Number(text);
  if (!Number.isFinite(price) || price < 0) {
    showError("Enter the new price, 0 or more");
    return;
  }
  const reason = field("price-override-reason").value.trim();
  const rounded = centsToAmount(toCents(price));
  if (toCents(rounded) === toCents(listPriceOf(line))) {
    setPrice(line, rounded, "", null);
    return;
  }
  if (!reason) {
    showError("Say why the price changes");
    return;
  }
  if (MANAGERS.includes(currentUser?.role ?? "")) {
    setPrice(line, rounded, reason, null);
    return;
  }
  hideModal("price-override");
  showSupervisorPasswordModal(
    (approval) => setPrice(line, rounded, reason, approval),
    "change a price",
  );
}

function restoreListPrice(): void {
  const line = editedLine();
  if (line) setPrice(line, listPriceOf(line), "", null);
}

export function setupPriceOverride(redraw: () => void): void {
  redrawCart = redraw;
  setHtml(
    document.getElementById("price-override-modal-footer")!,
    html`<button type="button" class="btn btn-secondary" data-close-modal="price-override">
        Cancel
      </button>
      <button
        type="button"
        class="btn btn-secondary"
        id="price-override-list-price"
        data-action="list-price"
      >
        List price
      </button>
      <button type="button" class="btn btn-primary" data-action="apply-price">Apply</button>`,
  );
  bindActions(document.getElementById("price-override-modal")!, {
    "apply-price": applyPriceOverride,
    "list-price": restoreListPrice,
  });
}
