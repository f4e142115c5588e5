// The warehouse item form (add and edit) and the deletion of an item.
import { createWarehouseItem, deleteWarehouseItem, updateWarehouseItem } from "../core/api";
import { html, type SafeHtml } from "../core/html";
import { warehouseItems } from "../core/list-state";
import { showToast } from "../core/toast";
import type { WarehouseItem } from "../records/catalogue";
import { closeBuiltModal, fieldValue, openBuiltModal } from "./built-modal";
import { CATEGORY_CHOICES } from "./drink-choices";
import { loadWarehouse } from "./warehouse-load";

const MODAL_ID = "warehouse-item-modal";
const DEFAULT_ICON = "📦";
let editingId: string | null = null;
let chosenIcon = DEFAULT_ICON;
let saving = false;

function categoryOptions(current: string): SafeHtml {
  const known = CATEGORY_CHOICES.some((choice) => choice.value === current);
  return html`<option value="">Select category...</option>
    ${CATEGORY_CHOICES.map(
      (choice) =>
        html`<option value="${choice.value}" ${choice.value === current ? "selected" : ""}>
          ${choice.emoji} ${choice.value}
        </option>`,
    )}
    ${current && !known ? html`<option value="${current}" selected>${current}</option>` : ""}`;
}

function iconTiles(): SafeHtml {
  return html`<div class="icon-tiles" id="wh-icon-tiles">
    ${CATEGORY_CHOICES.map(
      (choice) =>
        html`<button type="button" class="icon-tile ${choice.emoji === chosenIcon ? "selected" : ""}"
          title="${choice.tileTitle}" data-action="icon" data-icon="${choice.emoji}">${choice.emoji}</button>`,
    )}
  </div>`;
}

function numberField(id: string, label: string, value: unknown, placeholder = ""): SafeHtml {
  return html`<div>
    <label for="${id}">${label}</label>
    <input id="${id}" type="number" min="0" step="0.01" placeholder="${placeholder}" value="${Number(value ?? 0)}" />
  </div>`;
}

function formBody(item: WarehouseItem | undefined): SafeHtml {
  const text = (field: string) => String(item?.[field] ?? "");
  return html`<label for="wh-name">Name *</label>
    <input id="wh-name" type="text" placeholder="Item name" value="${text("name")}" />
    <label for="wh-category">Category</label>
    <select id="wh-category">${categoryOptions(text("category"))}</select>
    <label for="wh-unit">Unit</label>
    <input id="wh-unit" type="text" placeholder="e.g., cases, bottles" value="${text("unit")}" />
    <label>Icon</label>
    ${iconTiles()}
    <div class="form-row">
      ${numberField("wh-stock", "Current Stock", item?.current_stock)}
      ${numberField("wh-min", "Min Stock Level", item?.min_stock_level)}
    </div>
    <div class="form-row">
      ${numberField("wh-cost", "Cost Per Unit", item?.cost_per_unit, "0.00")}
      ${numberField("wh-price", "Selling Price Per Unit", item?.selling_price, "0.00")}
    </div>
    <label for="wh-supplier">Supplier</label>
    <input id="wh-supplier" type="text" placeholder="Supplier name" value="${text("supplier")}" />`;
}

function chooseIcon(tile: HTMLElement): void {
  chosenIcon = tile.dataset.icon!;
  for (const other of document.querySelectorAll<HTMLElement>("#wh-icon-tiles .icon-tile")) {
    other.classList.toggle("selected", other.dataset.icon === chosenIcon);
  }
}

export function showWarehouseItemModal(itemId?: string): void {
  const item = itemId ? warehouseItems.find((candidate) => candidate.id === itemId) : undefined;
  editingId = item?.id ?? null;
  chosenIcon = String(item?.icon || DEFAULT_ICON);
  openBuiltModal({
    id: MODAL_ID,
    title: item ? "Edit Warehouse Item" : "Add Warehouse Item",
    body: formBody(item),
    footer: html`<button type="button" class="btn" data-action="close">Cancel</button>
      <button type="button" class="btn btn-primary" data-action="save">
        ${item ? "Save Changes" : "Add Item"}
      </button>`,
    actions: {
      close: closeWarehouseItemModal,
      save: () => void saveWarehouseItem(),
      icon: chooseIcon,
    },
  });
}

export function closeWarehouseItemModal(): void {
  closeBuiltModal(MODAL_ID);
}

const textOrNull = (id: string) => fieldValue(id).trim() || null;
// Amounts are kept to the cent, as the service keeps them.
const decimal = (id: string) => {
  const value = Number.parseFloat(fieldValue(id));
  return Number.isFinite(value) ? Math.round(value * 100) / 100 : 0;
};

export function warehouseItemBody() {
  return {
    name: fieldValue("wh-name").trim(),
    category: textOrNull("wh-category"),
    unit: textOrNull("wh-unit"),
    current_stock: decimal("wh-stock"),
    min_stock_level: decimal("wh-min"),
    cost_per_unit: decimal("wh-cost"),
    selling_price: decimal("wh-price"),
    supplier: textOrNull("wh-supplier"),
    icon: chosenIcon || DEFAULT_ICON,
  };
}

export async function saveWarehouseItem(): Promise<void> {
  const body = warehouseItemBody();
  if (body.name === "") return showToast("Please enter a name", "error");
  if (saving) return;
  saving = true;
  try {
    if (editingId) await updateWarehouseItem(editingId, body);
    else await createWarehouseItem(body);
    showToast(editingId ? "Item updated" : "Item added", "success");
    closeWarehouseItemModal();
    void loadWarehouse();
  } catch (error) {
    console.error("Saving a warehouse item failed", error);
    showToast("Failed to save item", "error");
  } finally {
    saving = false;
  }
}

export async function confirmDeleteWarehouseItem(itemId: string): Promise<void> {
  if (!confirm("Are you sure you want to delete this item?")) return;
  try {
    await deleteWarehouseItem(itemId);
    showToast("Item deleted", "success");
    void loadWarehouse();
  } catch (error) {
    console.error("Deleting a warehouse item failed", error);
    showToast("Failed to delete item", "error");
  }
}
