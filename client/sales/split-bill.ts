// The split bill modal: the tab's whole total divided between persons by
// the amounts typed for each, then taken as one payment per person. The
// modal exists only while open; closing it forgets the persons.
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { hideModal } from "../core/modals";
import { showToast } from "../core/toast";
import { checkSplit, splitPayments, type SplitCheck, type SplitPerson } from "./split-check";
import { processNextSplitPayment } from "./split-series";
import { startSplit } from "./split-state";
import { centsToAmount, toCents } from "./money";
import { currentTab, currentTabData, currentTabOrders } from "./tab-state";

const MODAL_ID = "split-tab-modal";
// Persons 1 and 2 are always there; later ones may be removed.
const FIXED_PERSONS = 2;

let totalCents = 0;
let lastNumber = 0;

const modal = () => document.getElementById(MODAL_ID);
const personRows = () => [...(modal()?.querySelectorAll<HTMLElement>(".split-person") ?? [])];
const confirmButton = () => document.getElementById("split-confirm-btn") as HTMLButtonElement;

function readPersons(): SplitPerson[] {
  return personRows().map((row) => ({
    name: row.querySelector<HTMLInputElement>(".split-name")!.value,
    share: row.querySelector<HTMLInputElement>(".split-amount")!.value,
  }));
}

const checkPersons = (persons: SplitPerson[]) =>
  checkSplit(
    totalCents,
    persons.map((person) => person.share),
  );

export function showSplitTabModal(): void {
  if (!currentTabData || currentTabOrders.length === 0) {
    showToast("No items to split", "warning");
    return;
  }
  closeSplitTabModal();
  totalCents = toCents(currentTabData.tab.total_amount);
  lastNumber = 0;
  const layer = document.createElement("div");
  layer.className = "modal open";
  layer.id = MODAL_ID;
  layer.setAttribute("role", "dialog");
  layer.setAttribute("aria-modal", "true");
  layer.setAttribute("aria-labelledby", `${MODAL_ID}-title`);
  setHtml(
    layer,
    html`<div class="modal-dialog">
      <div class="modal-header">
        <h3 id="${MODAL_ID}-title">🔀 Split Bill</h3>
        <button type="button" class="modal-close" data-action="close" aria-label="Close">×</button>
      </div>
      <div class="modal-body">
        <p>Enter custom amounts for each person. The total is ${formatCurrency(centsToAmount(totalCents))}</p>
        <div class="split-persons" id="split-persons"></div>
        <button type="button" class="btn btn-block" data-action="add-person">+ Add Person</button>
        <div class="split-check" id="split-check" hidden></div>
      </div>
      <div class="modal-footer">
        <button type="button" class="btn" data-action="close">Cancel</button>
        <button type="button" class="btn btn-primary" id="split-confirm-btn" data-action="confirm">
          Split &amp; Create Payments
        </button>
      </div>
    </div>`,
  );
  bindActions(layer, {
    close: closeSplitTabModal,
    "add-person": addSplitPerson,
    "remove-person": (button) => removeSplitPerson(Number(button.dataset.person)),
    confirm: confirmSplitTab,
  });
  layer.addEventListener("input", (event) => {
    if ((event.target as HTMLElement).classList.contains("split-amount")) validateSplitAmounts();
  });
  document.body.append(layer);
  addSplitPerson();
  addSplitPerson();
}

export function closeSplitTabModal(): void {
  modal()?.remove();
}

// Numbers are never given twice in one opening of the modal.
export function addSplitPerson(): void {
  const number = ++lastNumber;
  const row = html`<div class="split-person" data-person="${number}">
    <div class="split-person-head">
      <strong>Person ${number}</strong>
      ${
        number > FIXED_PERSONS &&
        html`<button
        type="button"
        class="btn btn-small btn-danger"
        data-action="remove-person"
        data-person="${number}"
      >
        Remove
      </button>`
      }
    </div>
    <input class="split-name" type="text" placeholder="Name (optional)" />
    <input class="split-amount" type="number" step="0.01" placeholder="0.00" />
  </div>`;
  document.getElementById("split-persons")?.insertAdjacentHTML("beforeend", row.text);
}

export function removeSplitPerson(number: number): void {
  if (number <= FIXED_PERSONS) return;
  personRows()
    .find((row) => row.dataset.person === String(number))
    ?.remove();
  validateSplitAmounts();
}

function checkLine(check: SplitCheck): { text: string; tone: string } {
  if (check.kind === "balanced") {
    return { text: `✅ Split is balanced. Remaining: ${formatCurrency(0)}`, tone: "balanced" };
  }
  const amount = formatCurrency(centsToAmount(check.cents));
  if (check.kind === "remaining")
    return { text: `⚠️ ${amount} remaining to allocate`, tone: "short" };
  return { text: `❌ Over by ${amount}`, tone: "over" };
}

export function validateSplitAmounts(): void {
  const line = document.getElementById("split-check");
  if (!line) return;
  const check = checkPersons(readPersons());
  const { text, tone } = checkLine(check);
  line.textContent = text;
  line.className = `split-check split-check-${tone}`;
  line.hidden = false;
  confirmButton().disabled = check.kind !== "balanced";
}

export function confirmSplitTab(): void {
  const persons = readPersons();
  const tabId = currentTab ?? currentTabData?.tab.id;
  if (!tabId) return;
  if (checkPersons(persons).kind !== "balanced") {
    showToast("Split amounts must equal the total", "error");
    return;
  }
  const payments = splitPayments(tabId, persons);
  if (payments.length < 2) {
    showToast("Need at least 2 people with amounts", "error");
    return;
  }
  closeSplitTabModal();
  hideModal("tab-details");
  showToast(
    `Tab split into ${payments.length} payments. Each person will pay separately.`,
    "success",
  );
  startSplit(payments);
  void processNextSplitPayment();
}
