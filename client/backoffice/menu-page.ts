// The Menu page (page "drinks"): the catalogue as cards, searched and
// filtered by category, with edit and label buttons for managers and
// "Add to Tab" on every card. Only the cards in sight are drawn.
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { drinks } from "../core/list-state";
import { redrawIfShown } from "../core/navigation";
import { can } from "../core/roles";
import { currentUser } from "../core/session-state";
import { VirtualGrid } from "../core/virtual-grid";
import type { Drink } from "../records/catalogue";
import { addToTab } from "../sales/add-to-tab";
import { printBarcode } from "./barcode-labels";
import { ALL_KEY, filterMenuDrinks, menuCategories } from "./catalogue-filter";
import { getDrinkIcon } from "./drink-icons";
import { editDrink } from "./drink-form";
import { stockLevel } from "./stock-level";

const CARD_SHAPE = { minColumnWidth: 190, rowHeight: 236, gap: 12 };

export let currentDrinkCategory = ALL_KEY;
let grid: VirtualGrid<Drink> | null = null;
let managing = false;

const searchBox = () => document.getElementById("drinks-search") as HTMLInputElement | null;

function renderDrinkCard(drink: Drink): SafeHtml {
  const category = drink.category as string | undefined;
  const stock = Number(drink.stock ?? 0);
  const level = stockLevel(stock);
  const out = stock <= 0;
  return html`<div class="menu-card ${out ? "out-of-stock" : ""}" data-drink-id="${drink.id}">
    <div class="menu-card-top">
      <span class="menu-card-icon">${(drink.icon as string | undefined) || getDrinkIcon(category)}</span>
      ${
        managing
          ? html`<span class="menu-card-tools">
            <button type="button" class="btn-small" title="Edit Item" data-action="edit">✏️</button>
            <button type="button" class="btn-small" title="Print Barcode" data-action="label">
              🖨️
            </button>
          </span>`
          : ""
      }
    </div>
    <div class="menu-card-name">${drink.name}</div>
    <div class="menu-card-category">${category || "Uncategorized"}</div>
    <div class="menu-card-price">${formatCurrency(drink.price)}</div>
    <span class="stock-level stock-${level.level}">${level.text}</span>
    <div class="menu-card-barcode">${(drink.barcode as string | undefined) || "-"}</div>
    <button type="button" class="btn btn-primary btn-block" data-action="add" ${out ? "disabled" : ""}>
      ${out ? "Out of Stock" : "Add to Tab"}
    </button>
  </div>`;
}

function renderMenuPage(): SafeHtml {
  return html`<div class="catalogue-page">
    <div class="page-header">
      <div>
        <h2>Menu</h2>
        <p class="page-subtitle">Browse and manage your menu items</p>
      </div>
    </div>
    <div class="search-box">
      <span class="search-icon">🔍</span>
      <input id="drinks-search" type="text" placeholder="Search items..." autocomplete="off" />
    </div>
    <div id="drinks-categories" class="pos-categories">
      ${menuCategories(drinks).map(
        ({ key, label }) =>
          html`<button
            type="button"
            class="category-btn ${key === currentDrinkCategory ? "active" : ""}"
            data-action="category"
            data-category="${key}"
          >
            ${label}
          </button>`,
      )}
    </div>
    <div id="drinks-grid" class="catalogue-scroll"></div>
  </div>`;
}

// Shows the cards the search and the category let through.
export function filterDrinksPage(): void {
  const container = document.getElementById("drinks-grid");
  if (!container) return;
  const shown = filterMenuDrinks(drinks, searchBox()?.value ?? "", currentDrinkCategory);
  if (drinks.length === 0) {
    grid = null;
    return setHtml(
      container,
      html`<div class="empty-state"><div class="empty-icon">🍺</div><p>No items available yet</p></div>`,
    );
  }
  grid ??= new VirtualGrid(container, CARD_SHAPE, renderDrinkCard);
  grid.setItems(shown);
}

export function filterDrinksByCategory(key: string): void {
  currentDrinkCategory = key;
  for (const button of document.querySelectorAll<HTMLElement>("#drinks-categories .category-btn")) {
    button.classList.toggle("active", button.dataset.category === key);
  }
  filterDrinksPage();
}

// The sale's lists come back after a moment: by then the user may be on
// another page, which stays.
async function addFromCard(drinkId: string): Promise<void> {
  if (await addToTab(drinkId)) redrawIfShown("drinks");
}

function drawPage(search: string): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  managing = can(currentUser?.role, "canManageDrinks");
  grid = null;
  setHtml(main, renderMenuPage());
  const page = main.firstElementChild as HTMLElement;
  const cardOf = (target: HTMLElement) =>
    target.closest<HTMLElement>("[data-drink-id]")!.dataset.drinkId!;
  bindActions(page, {
    category: (button) => filterDrinksByCategory(button.dataset.category!),
    edit: (button) => editDrink(cardOf(button)),
    label: (button) => printBarcode(cardOf(button)),
    add: (button) => void addFromCard(cardOf(button)),
  });
  const box = searchBox()!;
  box.value = search;
  box.addEventListener("input", () => filterDrinksPage());
}

// Opening the page: drawn from the list in memory, "All" and no search.
export function showMenuPage(): void {
  currentDrinkCategory = ALL_KEY;
  drawPage("");
  filterDrinksPage();
}

// The list changed while the page is shown: the search, the category (while
// it still exists) and the place scrolled to stay.
export function redrawMenuPage(): void {
  const search = searchBox()?.value ?? "";
  const scroll = document.getElementById("drinks-grid")?.scrollTop ?? 0;
  if (!menuCategories(drinks).some(({ key }) => key === currentDrinkCategory)) {
    currentDrinkCategory = ALL_KEY;
  }
  drawPage(search);
  filterDrinksPage();
  const container = document.getElementById("drinks-grid");
  if (container && scroll) container.scrollTop = scroll;
}
