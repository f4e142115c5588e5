// The Stock page (page "inventory"): the catalogue as a table with stock
// controls, barcode actions, row selection for labels, the export and
// "+ Add Item". Only the rows in sight are drawn; the selection is kept as
// a set of ids, so ticking "Select All" ticks hidden rows too.
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { drinks } from "../core/list-state";
import { currentPage } from "../core/navigation";
import { can } from "../core/roles";
import { currentUser } from "../core/session-state";
import { VirtualGrid } from "../core/virtual-grid";
import type { Drink } from "../records/catalogue";
import { printAllBarcodes, printBarcode, printSelectedBarcodes } from "./barcode-labels";
import { filterStockDrinks } from "./catalogue-filter";
import { readDrinks } from "../core/drinks-reload";
import { adjustStock, deleteDrink, regenerateBarcode, updateStockManual } from "./drink-changes";
import { showDrinkModal } from "./drink-form";
import { exportStockList } from "./stock-export";
import { stockLevel } from "./stock-level";

const ROW_SHAPE = { minColumnWidth: 100_000, rowHeight: 52, gap: 0 };
const STOCK_STEP = 10;

const selected = new Set<string>();
let grid: VirtualGrid<Drink> | null = null;
let managing = false;
let adjusting = false;

const searchBox = () => document.getElementById("inventory-search") as HTMLInputElement | null;
const selectAllBoxes = () => document.querySelectorAll<HTMLInputElement>(".inventory-select-all");

function renderStockCell(drink: Drink): SafeHtml {
  const stock = Number(drink.stock ?? 0);
  if (!adjusting) return html`<span>${stock}</span>`;
  return html`<div class="stock-controls">
    <button type="button" class="btn-small" data-action="less">-</button>
    <input type="number" min="0" class="stock-input" value="${stock}" data-action="stock-typed" aria-label="Stock" />
    <button type="button" class="btn-small" data-action="more">+</button>
  </div>`;
}

function renderInventoryRow(drink: Drink): SafeHtml {
  const level = stockLevel(drink.stock);
  return html`<div class="inventory-row" role="row" data-drink-id="${drink.id}">
    <span><input type="checkbox" class="inventory-row-box" data-action="tick" ${selected.has(drink.id) ? "checked" : ""} aria-label="Select" /></span>
    <span class="inventory-item"><span>${(drink.icon as string | undefined) || "🍺"}</span> ${drink.name}</span>
    <span class="inventory-barcode">${(drink.barcode as string | undefined) || "-"}</span>
    <span>${(drink.category as string | undefined) || "Uncategorized"}</span>
    <span>${formatCurrency(drink.price)}</span>
    <span>${renderStockCell(drink)}</span>
    <span><span class="stock-status status-${level.level}">${level.text}</span></span>
    ${
      managing
        ? html`<span class="inventory-actions">
          <button type="button" class="btn-small" title="Print Barcode" data-action="label">🖨️</button>
          <button type="button" class="btn-small" title="Regenerate Barcode" data-action="new-code">🔄</button>
          <button type="button" class="btn-small" title="Delete Drink" data-action="delete">🗑️</button>
        </span>`
        : ""
    }
  </div>`;
}

function renderInventoryPage(): SafeHtml {
  return html`<div class="catalogue-page">
    <div class="page-header">
      <div>
        <h2>Inventory</h2>
        <p class="page-subtitle">Manage items, stock, and barcodes</p>
      </div>
    </div>
    <div class="search-box">
      <span class="search-icon">🔍</span>
      <input id="inventory-search" type="text" placeholder="Search inventory..." autocomplete="off" />
    </div>
    <div class="inventory-tools">
      <label class="select-all">
        <input type="checkbox" class="inventory-select-all" data-action="tick-all" /> Select All
      </label>
      <button type="button" class="btn btn-secondary" data-action="export">📥 Export</button>
      <button type="button" class="btn btn-secondary" id="print-selected-btn" data-action="print-selected" disabled>
        🖨️ Print Selected Labels
      </button>
      <button type="button" class="btn btn-secondary" data-action="print-all">🖨️ Print All Labels</button>
      <button type="button" class="btn btn-primary" data-action="add-item">+ Add Item</button>
    </div>
    <div class="inventory-table ${managing ? "with-actions" : ""}" role="table">
      <div class="inventory-row inventory-head" role="row">
        <span><input type="checkbox" class="inventory-select-all" data-action="tick-all" aria-label="Select All" /></span>
        <span>Item</span><span>Barcode</span><span>Category</span><span>Price</span><span>Stock</span
        ><span>Status</span>${managing ? html`<span>Actions</span>` : ""}
      </div>
      <div id="inventory-rows" class="catalogue-scroll"></div>
    </div>
  </div>`;
}

// Enables "Print Selected Labels" exactly when a row is ticked, and ticks
// both select-all boxes exactly when every row is.
export function updatePrintSelectedButton(): void {
  const button = document.getElementById("print-selected-btn") as HTMLButtonElement | null;
  if (button) button.disabled = selected.size === 0;
  const all = drinks.length > 0 && selected.size === drinks.length;
  for (const box of selectAllBoxes()) box.checked = all;
}

export function toggleSelectAllInventory(ticked: boolean): void {
  selected.clear();
  if (ticked) for (const drink of drinks) selected.add(drink.id);
  for (const box of document.querySelectorAll<HTMLInputElement>(".inventory-row-box")) {
    box.checked = ticked;
  }
  updatePrintSelectedButton();
}

export function inventoryCheckboxChanged(drinkId: string, ticked: boolean): void {
  if (ticked) selected.add(drinkId);
  else selected.delete(drinkId);
  updatePrintSelectedButton();
}

// Shows the rows the search lets through.
export function filterInventoryPage(keepScroll = false): void {
  const container = document.getElementById("inventory-rows");
  if (!container) return;
  if (drinks.length === 0) {
    grid = null;
    return setHtml(
      container,
      html`<div class="inventory-empty" role="row"><span>📦</span> No items available yet</div>`,
    );
  }
  grid ??= new VirtualGrid(container, ROW_SHAPE, renderInventoryRow);
  grid.setItems(filterStockDrinks(drinks, searchBox()?.value ?? ""), keepScroll);
}

// Draws the table afresh from the list in memory; the selection is lost.
function redrawTable(keepScroll: boolean): void {
  selected.clear();
  updatePrintSelectedButton();
  filterInventoryPage(keepScroll);
}

function bindPage(page: HTMLElement): void {
  const rowOf = (target: HTMLElement) =>
    target.closest<HTMLElement>("[data-drink-id]")!.dataset.drinkId!;
  bindActions(page, {
    less: (button) => void adjustStock(rowOf(button), -STOCK_STEP),
    more: (button) => void adjustStock(rowOf(button), STOCK_STEP),
    label: (button) => printBarcode(rowOf(button)),
    "new-code": (button) => void regenerateBarcode(rowOf(button)),
    delete: (button) => void deleteDrink(rowOf(button)),
    export: exportStockList,
    "print-selected": () => printSelectedBarcodes(selected),
    "print-all": printAllBarcodes,
    "add-item": showDrinkModal,
  });
  bindActions(
    page,
    {
      "stock-typed": (input) =>
        void updateStockManual(rowOf(input), (input as HTMLInputElement).value),
      tick: (box) => inventoryCheckboxChanged(rowOf(box), (box as HTMLInputElement).checked),
      "tick-all": (box) => toggleSelectAllInventory((box as HTMLInputElement).checked),
    },
    "change",
  );
  searchBox()!.addEventListener("input", () => filterInventoryPage());
}

// Fetches the list again; the table follows if the page is still shown.
export async function loadDrinksForInventory(): Promise<void> {
  if ((await readDrinks()) && currentPage === "inventory") redrawTable(true);
}

function drawPage(): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  managing = can(currentUser?.role, "canManageDrinks");
  adjusting = can(currentUser?.role, "canAdjustStock");
  grid = null;
  setHtml(main, renderInventoryPage());
  bindPage(main.firstElementChild as HTMLElement);
}

export function showInventoryPage(): void {
  drawPage();
  redrawTable(false);
  void loadDrinksForInventory();
}

// The list changed while the page is shown (a stock change, say): the
// rows are drawn again where the user was, with the search kept.
export function redrawInventoryPage(): void {
  if (!document.getElementById("inventory-rows")) return showInventoryPage();
  redrawTable(true);
}
