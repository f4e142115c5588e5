// The transfer form: restock, adjustment or a move of stock into a bar's
// drink, and its sending.
import { fetchDrinks, transferWarehouseStock } from "../core/api";
import { html, setHtml, type SafeHtml } from "../core/html";
import { bars, drinks, setDrinks, warehouseItems } from "../core/list-state";
import { redrawIfShown } from "../core/navigation";
import { failureText } from "../core/request-error";
import { showToast } from "../core/toast";
import type { WarehouseItem } from "../records/catalogue";
import { closeBuiltModal, fieldValue, openBuiltModal } from "./built-modal";
import { loadWarehouse } from "./warehouse-load";

const MODAL_ID = "transfer-modal-layer";
export const NEW_DRINK = "__new__";
export const DEFAULT_BAR = "default_bar";
let sending = false;

const TYPES = [
  ["restock", "📥 Restock (add from supplier)"],
  ["transfer_to_bar", "📤 Transfer to Bar"],
  ["adjustment", "🔄 Adjustment (set stock)"],
] as const;

const itemById = (id: string) => warehouseItems.find((item) => item.id === id);

function itemOptions(selectedId: string | undefined): SafeHtml {
  return html`${warehouseItems.map(
    (item) =>
      html`<option value="${item.id}" ${item.id === selectedId ? "selected" : ""}>
        ${item.name ?? ""} (Stock: ${item.current_stock ?? 0} ${item.unit || "units"})
      </option>`,
  )}`;
}

function barOptions(): SafeHtml {
  if (bars.length === 0) return html`<option value="${DEFAULT_BAR}">Default Bar</option>`;
  return html`<option value="">Select a bar...</option>
    ${bars.map(
      (bar) =>
        html`<option value="${bar.id}">${bar.name}${bar.location ? ` - ${bar.location}` : ""}</option>`,
    )}`;
}

function linkedDrinkOptions(itemId: string): SafeHtml {
  const linked = drinks.filter((drink) => drink.warehouse_id === itemId && itemId !== "");
  const newDrink = html`<option value="${NEW_DRINK}">+ Create new drink</option>`;
  if (linked.length === 0) return newDrink;
  return html`<option value="">Select an existing linked drink...</option>
    ${linked.map(
      (drink) =>
        html`<option value="${drink.id}">${drink.name ?? ""} (Current Stock: ${drink.stock ?? 0})</option>`,
    )}
    ${newDrink}`;
}

const priceText = (item: WarehouseItem | undefined) =>
  Number(item?.selling_price ?? 0) > 0 ? String(item!.selling_price) : "";

function formBody(item: WarehouseItem | undefined): SafeHtml {
  return html`<label for="transfer-item">Warehouse Item</label>
    <select id="transfer-item" data-change="item">${itemOptions(item?.id)}</select>
    <label for="transfer-type">Transfer Type</label>
    <select id="transfer-type" data-change="type">
      ${TYPES.map(([value, label]) => html`<option value="${value}">${label}</option>`)}
    </select>
    <div id="transfer-bar-fields" hidden>
      <label for="transfer-bar">Select Bar</label>
      <select id="transfer-bar">${barOptions()}</select>
      <label for="transfer-drink">Link to Existing Drink (optional)</label>
      <select id="transfer-drink">${linkedDrinkOptions(item?.id ?? "")}</select>
      <p class="hint">Leave as "Create new" to auto-create a new drink</p>
      <label for="transfer-price">Selling Price per Unit (MWK)</label>
      <input id="transfer-price" type="number" min="0" step="10" placeholder="Enter selling price" value="${priceText(item)}" />
      <p class="hint">Pre-filled with the warehouse item selling price</p>
    </div>
    <label for="transfer-quantity">Quantity</label>
    <input id="transfer-quantity" type="number" min="0" step="1" value="0" />
    <label for="transfer-notes">Notes</label>
    <textarea id="transfer-notes" class="warehouse-textarea" rows="2" placeholder="Optional notes"></textarea>`;
}

function onTypeChange(): void {
  const fields = document.getElementById("transfer-bar-fields");
  if (fields) fields.hidden = fieldValue("transfer-type") !== "transfer_to_bar";
}

function onItemChange(): void {
  const item = itemById(fieldValue("transfer-item"));
  const price = document.getElementById("transfer-price") as HTMLInputElement | null;
  if (price) price.value = priceText(item);
  const drinkSelect = document.getElementById("transfer-drink");
  if (drinkSelect) setHtml(drinkSelect, linkedDrinkOptions(item?.id ?? ""));
}

export function showTransferModal(itemId?: string): void {
  const layer = openBuiltModal({
    id: MODAL_ID,
    title: "Transfer Stock",
    body: formBody(itemId ? itemById(itemId) : warehouseItems[0]),
    footer: html`<button type="button" class="btn" data-action="close">Cancel</button>
      <button type="button" class="btn btn-primary" data-action="submit">Transfer</button>`,
    actions: { close: closeTransferModal, submit: () => void submitTransfer() },
  });
  layer.addEventListener("change", (event) => {
    const change = (event.target as HTMLElement).dataset.change;
    if (change === "type") onTypeChange();
    if (change === "item") onItemChange();
  });
}

export function closeTransferModal(): void {
  closeBuiltModal(MODAL_ID);
}

export interface TransferChoices {
  itemId: string;
  quantity: number;
  type: string;
  drinkId: string;
  notes: string;
  barId: string;
  price: string;
}

// The request body, or null when no item or no positive quantity is given.
// Only a transfer to a bar names a bar, a drink or a price.
export function transferBody(choices: TransferChoices): Record<string, unknown> | null {
  if (!choices.itemId || !(choices.quantity > 0)) return null;
  const body: Record<string, unknown> = {
    warehouse_item_id: choices.itemId,
    quantity: choices.quantity,
    transfer_type: choices.type,
    notes: choices.notes.trim() || null,
  };
  if (choices.type !== "transfer_to_bar") return body;
  body.bar_id = choices.barId || bars[0]?.id || DEFAULT_BAR;
  if (choices.drinkId && choices.drinkId !== NEW_DRINK) body.drink_id = choices.drinkId;
  const price = Number.parseFloat(choices.price);
  if (price > 0) body.selling_price = price;
  return body;
}

function formChoices(): TransferChoices {
  return {
    itemId: fieldValue("transfer-item"),
    quantity: Number.parseFloat(fieldValue("transfer-quantity")),
    type: fieldValue("transfer-type"),
    drinkId: fieldValue("transfer-drink"),
    notes: fieldValue("transfer-notes"),
    barId: fieldValue("transfer-bar"),
    price: fieldValue("transfer-price"),
  };
}

async function refreshDrinks(): Promise<void> {
  setDrinks(await fetchDrinks());
  redrawIfShown("pos");
}

export async function submitTransfer(): Promise<void> {
  const body = transferBody(formChoices());
  if (!body) return showToast("Please select an item and quantity", "error");
  // One press, one transfer: a second press while the first is on its way
  // would move the stock twice.
  if (sending) return;
  sending = true;
  try {
    await transferWarehouseStock(body);
    showToast("Transfer successful", "success");
    closeTransferModal();
    void loadWarehouse();
    void refreshDrinks();
  } catch (error) {
    console.error("A stock transfer failed", error);
    showToast(`Transfer failed: ${failureText(error)}`, "error");
  } finally {
    sending = false;
  }
}
