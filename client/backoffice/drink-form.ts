// The drink form (modal "drink"), for a new drink and for editing one:
// `showDrinkModal`, `editDrink`, `generateNewBarcode` and its save,
// `handleCreateDrink`.
import { createDrink, updateDrink, updateDrinkStock } from "../core/api";
import { scopedBarId } from "../core/current-bar";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { drinks } from "../core/list-state";
import { hideModal, showModal } from "../core/modals";
import { currentPage, showPage } from "../core/navigation";
import { showToast } from "../core/toast";
import { generateBarcode } from "./barcode";
import { reloadDrinks } from "../core/drinks-reload";
import { CATEGORY_CHOICES, DEFAULT_DRINK_ICON } from "./drink-choices";

// The drink being edited (null for a new one) and the stock its form was
// filled with.
let editingId: string | null = null;
let stockShown: number | null = null;
let chosenIcon = DEFAULT_DRINK_ICON;
let saving = false;

const field = (id: string) => document.getElementById(id) as HTMLInputElement | null;
const categorySelect = () => document.getElementById("drink-category") as HTMLSelectElement | null;

export function setupDrinkForm(): void {
  const body = document.getElementById("drink-modal-body");
  const footer = document.getElementById("drink-modal-footer");
  if (!body || !footer || body.childElementCount > 0) return;
  setHtml(
    body,
    html`<form id="drink-form" class="drink-form" novalidate>
      <div class="form-group">
        <label for="drink-name">Item Name *</label>
        <input id="drink-name" type="text" placeholder="e.g., Draft Beer" />
      </div>
      <div class="form-group">
        <label for="drink-price">Price ($) *</label>
        <input id="drink-price" type="number" step="0.01" min="0" placeholder="0.00" />
      </div>
      <div class="form-group">
        <label for="drink-category">Category</label>
        <select id="drink-category">
          <option value="">Select category...</option>
          ${CATEGORY_CHOICES.map(
            ({ value, emoji }) => html`<option value="${value}">${emoji} ${value}</option>`,
          )}
        </select>
      </div>
      <div class="form-group">
        <label>Icon</label>
        <div class="icon-tiles" id="drink-icon-tiles">
          ${CATEGORY_CHOICES.map(
            ({ emoji, tileTitle: tooltip }) =>
              html`<button
                type="button"
                class="icon-tile"
                title="${tooltip}"
                data-action="pick-icon"
                data-icon="${emoji}"
              >
                ${emoji}
              </button>`,
          )}
        </div>
      </div>
      <div class="form-group">
        <label for="drink-barcode">Barcode</label>
        <div class="barcode-field">
          <input id="drink-barcode" type="text" placeholder="Leave empty to auto-generate" />
          <button
            type="button"
            class="btn btn-icon"
            title="Generate New Barcode"
            data-action="new-barcode"
          >
            🎲
          </button>
        </div>
        <small class="form-hint"
          >Enter commercial barcode (e.g., 5000112637722) or leave empty for auto-generated</small
        >
      </div>
      <div class="form-group">
        <label for="drink-stock">Stock</label>
        <input id="drink-stock" type="number" min="0" placeholder="0" />
      </div>
    </form>`,
  );
  setHtml(
    footer,
    html`<button type="button" class="btn btn-secondary" data-close-modal="drink">Cancel</button>
      <button type="button" class="btn btn-primary" id="drink-save-btn" data-action="save">
        Add Item
      </button>`,
  );
  const modal = document.getElementById("drink-modal")!;
  bindActions(modal, {
    "pick-icon": (tile) => selectIcon(tile.dataset.icon!),
    "new-barcode": generateNewBarcode,
    save: () => void handleCreateDrink(),
  });
  footer.querySelector<HTMLElement>("[data-close-modal]")!.onclick = () => hideModal("drink");
}

function selectIcon(icon: string): void {
  chosenIcon = icon;
  for (const tile of document.querySelectorAll<HTMLElement>("#drink-icon-tiles .icon-tile")) {
    tile.classList.toggle("selected", tile.dataset.icon === icon);
  }
}

function setTitles(title: string, button: string): void {
  const heading = document.getElementById("drink-modal-title");
  const save = document.getElementById("drink-save-btn");
  if (heading) heading.textContent = title;
  if (save) save.textContent = button;
}

// A category the service holds that the form does not offer becomes an
// extra option, so that saving keeps it.
function selectCategory(category: string): void {
  const select = categorySelect();
  if (!select) return;
  if (category && ![...select.options].some((option) => option.value === category)) {
    select.add(new Option(category, category));
  }
  select.value = category;
}

function fillForm(values: {
  name: string;
  price: string;
  category: string;
  barcode: string;
  stock: string;
  icon: string;
}): void {
  field("drink-name")!.value = values.name;
  field("drink-price")!.value = values.price;
  selectCategory(values.category);
  field("drink-barcode")!.value = values.barcode;
  field("drink-stock")!.value = values.stock;
  selectIcon(values.icon);
}

function clearForm(): void {
  editingId = null;
  stockShown = null;
  fillForm({ name: "", price: "", category: "", barcode: "", stock: "", icon: DEFAULT_DRINK_ICON });
}

export function showDrinkModal(): void {
  setupDrinkForm();
  clearForm();
  setTitles("Add Drink", "Add Drink");
  void showModal("drink");
}

export function editDrink(id: string): void {
  const drink = drinks.find((candidate) => candidate.id === id);
  if (!drink) return showToast("Drink not found", "error");
  setupDrinkForm();
  clearForm();
  editingId = id;
  stockShown = Number(drink.stock ?? 0);
  fillForm({
    name: drink.name ?? "",
    price: drink.price === undefined ? "" : String(drink.price),
    category: (drink.category as string | undefined) ?? "",
    barcode: (drink.barcode as string | undefined) ?? "",
    stock: String(stockShown),
    icon: (drink.icon as string | undefined) || DEFAULT_DRINK_ICON,
  });
  setTitles("Edit Item", "Save Changes");
  void showModal("drink");
}

export function generateNewBarcode(): void {
  const barcode = field("drink-barcode");
  if (barcode) barcode.value = generateBarcode();
}

// A whole number of units, 0 for an empty or unreadable field.
export function wholeUnits(text: string): number {
  const units = Number.parseInt(text, 10);
  return Number.isNaN(units) ? 0 : units;
}

interface DrinkFields {
  name: string;
  price: number;
  category: string;
  stock: number;
  barcode: string;
  icon: string;
}

function readForm(): DrinkFields | null {
  const [name, price, barcode, stock] = [
    "drink-name",
    "drink-price",
    "drink-barcode",
    "drink-stock",
  ].map(field);
  const category = categorySelect();
  if (!name || !price || !barcode || !stock || !category) return null;
  return {
    name: name.value.trim(),
    price: Number.parseFloat(price.value),
    category: category.value.trim(),
    stock: wholeUnits(stock.value),
    barcode: barcode.value.trim() || generateBarcode(),
    icon: chosenIcon || DEFAULT_DRINK_ICON,
  };
}

// An edit leaves the stock out of the drink's fields; a changed stock field
// goes as a stock change from the figure the form was filled with, like the
// Stock page's, so a sale rung elsewhere while the form was open is kept.
function requestOf(fields: DrinkFields): () => Promise<unknown> {
  if (editingId === null) {
    const barId = scopedBarId();
    return () => createDrink(barId ? { ...fields, bar_id: barId } : fields);
  }
  const [id, shown] = [editingId, stockShown];
  const { stock, ...rest } = fields;
  return async () => {
    await updateDrink(id, rest);
    if (stock !== shown) {
      await updateDrinkStock(id, { stock: Math.max(0, stock), expected_stock: shown ?? 0 });
    }
  };
}

export async function handleCreateDrink(): Promise<void> {
  const fields = readForm();
  if (!fields) return showToast("Drink form not ready", "error");
  if (!fields.name || Number.isNaN(fields.price)) {
    return showToast("Name and price are required", "error");
  }
  // A second press while the first save is on its way would add the
  // drink twice.
  if (saving) return;
  const editing = editingId !== null;
  saving = true;
  try {
    await requestOf(fields)();
  } catch (error) {
    console.error("Saving the drink failed", error);
    return showToast(editing ? "Failed to update drink" : "Failed to add drink", "error");
  } finally {
    saving = false;
  }
  showToast(editing ? "Drink updated" : "Drink added", "success");
  hideModal("drink");
  clearForm();
  setTitles("Add Item", "Add Item");
  const page = currentPage;
  await reloadDrinks();
  if (page !== "drinks" && page !== "inventory") showPage("pos");
}
