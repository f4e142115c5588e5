// The POS screen (page "pos"): the current bar's drinks as a searchable grid
// filtered by category buttons, where one click sells one unit to the
// current tab, or to the walk-in cart in walk-in mode.
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { drinks } from "../core/list-state";
import { redrawTabsList } from "../core/navigation";
import { can } from "../core/roles";
import { currentUser } from "../core/session-state";
import { showToast } from "../core/toast";
import { getDrinkIcon } from "../backoffice/drink-icons";
import type { Drink } from "../records/catalogue";
import { addToTab } from "./add-to-tab";
import {
  ALL,
  buildCategories,
  drinkForEnter,
  emptyGridText,
  filterDrinks,
  getPOSCategoryIcon,
} from "./pos-catalogue";
import { VirtualGrid } from "../core/virtual-grid";
import { availableQuantity, isWalkInMode } from "./walk-in-state";

// What the screen hands on to the walk-in cart and the scanner.
export interface POSActions {
  addToWalkInCart: (drinkId: string) => void;
  toggleWalkInMode: () => void;
  openBarcodeScanner: () => void;
}

const LOW_STOCK = 5;
const CARD_SHAPE = { minColumnWidth: 150, rowHeight: 150, gap: 12 };

let actions: POSActions | null = null;
let activeCategory = ALL;
let grid: VirtualGrid<Drink> | null = null;

export function setupPOSPage(posActions: POSActions): void {
  actions = posActions;
}

const searchBox = () => document.getElementById("drink-search") as HTMLInputElement | null;

function renderProductCard(drink: Drink): SafeHtml {
  const available = availableQuantity(drink);
  const category = drink.category as string | undefined;
  const outOfStock = available <= 0;
  return html`<button
    type="button"
    class="product-card ${outOfStock ? "out-of-stock" : ""}"
    data-action="sell"
    data-drink-id="${drink.id}"
  >
    <span class="product-icon">${(drink.icon as string | undefined) || getDrinkIcon(category)}</span>
    <span class="product-name">${drink.name}</span>
    <span class="product-category">${category || "Uncategorized"}</span>
    <span class="product-price"
      >${formatCurrency(drink.price)}
      ${
        available >= 1 && available <= LOW_STOCK
          ? html`<span class="stock-badge">${available} left</span>`
          : ""
      }</span
    >
  </button>`;
}

export function renderPOSPage(): SafeHtml {
  activeCategory = ALL;
  const [title, subtitle] = isWalkInMode
    ? ["Walk-in Sale", "Quick checkout for non-tab customers"]
    : ["Point of Sale", "Quickly add items to tabs"];
  return html`<div class="pos-page">
    <div class="page-header pos-header">
      <div>
        <h2>${title}</h2>
        <p class="page-subtitle">${subtitle}</p>
      </div>
      <div class="pos-header-actions">
        <button type="button" class="btn btn-icon" title="Scan Barcode" data-action="scan">
          📷
        </button>
        <button
          type="button"
          class="btn btn-icon"
          title="${isWalkInMode ? "Back to Tabs" : "Walk-in Sale"}"
          data-action="toggle-mode"
        >
          ${isWalkInMode ? "←" : "🛒"}
        </button>
      </div>
    </div>
    <div class="search-box">
      <span class="search-icon">🔍</span>
      <input
        id="drink-search"
        type="text"
        placeholder="Search items or scan barcode..."
        autocomplete="off"
      />
    </div>
    <div id="pos-categories" class="pos-categories">
      ${buildCategories(drinks).map(
        (category) =>
          html`<button
            type="button"
            class="category-btn ${category === ALL ? "active" : ""}"
            data-action="category"
            data-category="${category}"
          >
            ${getPOSCategoryIcon(category)} ${category}
          </button>`,
      )}
    </div>
    <div class="pos-count">
      <span>${drinks.length} items</span>
      <span id="pos-filtered-count" class="filtered-count" hidden></span>
    </div>
    <div id="pos-products" class="pos-products"></div>
  </div>`;
}

// Draws the grid for the current search text and category; the cards
// outside the visible rows are drawn as they scroll into sight.
export function renderPOSProducts(): Drink[] {
  const container = document.getElementById("pos-products");
  if (!container) return [];
  const shown = filterDrinks(drinks, searchBox()?.value ?? "", activeCategory);
  container.classList.toggle("empty", shown.length === 0);
  if (shown.length === 0) {
    grid = null;
    const empty = emptyGridText(drinks.length, can(currentUser?.role, "canManageDrinks"));
    setHtml(
      container,
      html`<div class="empty-state">
        <div class="empty-icon">${empty.icon}</div>
        <h3>${empty.title}</h3>
        <p>${empty.hint}</p>
      </div>`,
    );
    return shown;
  }
  grid ??= new VirtualGrid(container, CARD_SHAPE, renderProductCard);
  grid.setItems(shown);
  return shown;
}

// Redraws the grid (and the filtered count), keeping the search text and
// the category; the rest of the page stays.
export function filterPOSItems(): void {
  const shown = renderPOSProducts();
  const count = document.getElementById("pos-filtered-count");
  if (!count) return;
  const searching = (searchBox()?.value ?? "") !== "";
  count.hidden = !searching || shown.length === drinks.length;
  count.textContent = `${shown.length} of ${drinks.length} items`;
}

export function selectPOSCategory(category: string): void {
  activeCategory = category;
  for (const button of document.querySelectorAll<HTMLElement>("#pos-categories .category-btn")) {
    button.classList.toggle("active", button.dataset.category === category);
  }
  filterPOSItems();
}

function sell(drinkId: string): void {
  if (isWalkInMode) actions?.addToWalkInCart(drinkId);
  else void addToTab(drinkId);
}

// Enter from a keyboard-wedge scanner (or typed): an exact barcode, or the
// one drink whose name holds the text, is sold at once.
export function handleSearchKeydown(event: KeyboardEvent): void {
  if (event.key !== "Enter") return;
  event.preventDefault();
  const box = event.target as HTMLInputElement;
  const match = drinkForEnter(drinks, box.value);
  if (match === null || match === "several") return;
  if (match === "none") return showToast("No matching drink found", "warning");
  if (availableQuantity(match) <= 0) {
    return showToast(`${match.name ?? ""} is out of stock`, "warning");
  }
  sell(match.id);
  box.value = "";
  filterPOSItems();
}

function bindPage(page: HTMLElement): void {
  bindActions(page, {
    sell: (card) => sell(card.dataset.drinkId!),
    category: (button) => selectPOSCategory(button.dataset.category!),
    scan: () => actions?.openBarcodeScanner(),
    "toggle-mode": () => actions?.toggleWalkInMode(),
  });
  const box = searchBox()!;
  box.addEventListener("input", filterPOSItems);
  box.addEventListener("keydown", handleSearchKeydown);
}

// After a sale the page is drawn afresh, unless the next code is already
// being typed (a scanner is quicker than the sale's round trip): then only
// the grid is, and the typing goes on.
export function redrawPOSAfterSale(): void {
  const box = searchBox();
  if (box && box.value !== "" && document.activeElement === box) filterPOSItems();
  else showPOSPage();
}

// The page "pos", drawn afresh: empty search, "All", every drink.
export function showPOSPage(): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  grid = null;
  setHtml(main, renderPOSPage());
  bindPage(main.querySelector<HTMLElement>(".pos-page")!);
  filterPOSItems();
  redrawTabsList();
}
