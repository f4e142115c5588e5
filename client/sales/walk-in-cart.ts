// Walk-in mode and its cart panel: drinks clicked in go to a cart instead of
// a tab, and the cart panel takes the Active Tabs panel's place. Each line
// can be removed or given another price (walk-in-price.ts).
import { bindActions } from "../core/delegated-actions";
import { formatCurrency } from "../core/currency";
import { html, setHtml } from "../core/html";
import { drinks } from "../core/list-state";
import { currentPage, highlightNavItem, showPage } from "../core/navigation";
import { showToast } from "../core/toast";
import { filterPOSItems } from "./pos-page";
import { requestRemoval } from "./removal-rule";
import { cartTotalCents, centsToAmount, toCents } from "./money";
import { listPriceOf, openPriceOverride, setupPriceOverride } from "./walk-in-price";
import {
  availableQuantity,
  isWalkInMode,
  setWalkInCart,
  setWalkInMode,
  walkInCart,
} from "./walk-in-state";

const NARROW_WINDOW_PX = 768;

function redrawGrid(): void {
  if (currentPage === "pos") filterPOSItems();
}

export function renderWalkInCartPanel(): void {
  const items = document.getElementById("walkin-cart-items");
  const footer = document.getElementById("walkin-cart-footer");
  if (!items || !footer) return;
  setHtml(
    items,
    walkInCart.length === 0
      ? html`<div class="empty-cart">
          <p>No items in cart</p>
          <p class="muted">Click items to add</p>
        </div>`
      : html`${walkInCart.map(
          (line) =>
            html`<div class="cart-line">
              <div class="cart-line-info">
                <div class="cart-line-name">${line.drink_name}</div>
                <div class="cart-line-price">
                  ${formatCurrency(line.price)} × ${line.quantity}
                  ${
                    line.price_override
                      ? html`<span class="cart-line-list-price"
                          >list ${formatCurrency(listPriceOf(line))}</span
                        >`
                      : ""
                  }
                </div>
              </div>
              <div class="cart-line-total">
                ${formatCurrency(centsToAmount(toCents(line.price) * line.quantity))}
              </div>
              <button
                type="button"
                class="cart-line-change-price"
                data-action="change-price"
                data-line-id="${line.id}"
                aria-label="Change the price of ${line.drink_name}"
              >
                ✎
              </button>
              <button
                type="button"
                class="cart-line-remove"
                data-action="remove-line"
                data-line-id="${line.id}"
              >
                ✕
              </button>
            </div>`,
        )}`,
  );
  const units = walkInCart.reduce((sum, line) => sum + line.quantity, 0);
  setHtml(
    footer,
    html`<div class="cart-total">
        <span>Total</span><span>${formatCurrency(centsToAmount(cartTotalCents(walkInCart)))}</span>
      </div>
      ${
        units > 0
          ? html`<button
            type="button"
            class="btn btn-primary btn-block"
            data-action="process-payment"
          >
            💰 Process Payment
          </button>`
          : ""
      }`,
  );
}

export function addToWalkInCart(drinkId: string): void {
  const drink = drinks.find((candidate) => candidate.id === drinkId);
  if (!drink || availableQuantity(drink) <= 0) {
    showToast("Item not available", "error");
    return;
  }
  const line = walkInCart.find((candidate) => candidate.drink_id === drinkId);
  if (line) {
    line.quantity += 1;
  } else {
    setWalkInCart([
      ...walkInCart,
      {
        id: `walkin-${Date.now()}`,
        drink_id: drink.id,
        drink_name: drink.name ?? "",
        price: Number(drink.price ?? 0),
        quantity: 1,
      },
    ]);
  }
  showToast(`Added ${drink.name ?? ""}`, "success");
  renderWalkInCartPanel();
  redrawGrid();
}

function dropLine(lineId: string): void {
  const line = walkInCart.find((candidate) => candidate.id === lineId);
  if (!line) return;
  setWalkInCart(walkInCart.filter((candidate) => candidate !== line));
  showToast(`Removed ${line.drink_name}`, "success");
  renderWalkInCartPanel();
  redrawGrid();
}

export function removeWalkInItem(lineId: string): void {
  requestRemoval(() => dropLine(lineId));
}

// Empties the cart after a completed sale; walk-in mode stays on.
export function emptyWalkInCart(): void {
  setWalkInCart([]);
  renderWalkInCartPanel();
}

function showPanels(): void {
  const tabsPanel = document.getElementById("right-sidebar");
  const cartPanel = document.getElementById("walkin-sidebar");
  if (!tabsPanel || !cartPanel) return;
  cartPanel.hidden = !isWalkInMode;
  tabsPanel.hidden = isWalkInMode;
  const tabsDisplay = window.innerWidth < NARROW_WINDOW_PX ? "block" : "flex";
  tabsPanel.style.display = isWalkInMode ? "none" : tabsDisplay;
}

export function toggleWalkInMode(): void {
  setWalkInMode(!isWalkInMode);
  if (!isWalkInMode) setWalkInCart([]);
  showPanels();
  if (isWalkInMode) renderWalkInCartPanel();
  highlightNavItem("pos");
  showPage("pos");
  showToast(isWalkInMode ? "Walk-in mode enabled" : "Back to tabs mode", "success");
}

// Sign-out leaves walk-in mode: the next user starts at the tabs with an
// empty cart.
export function leaveWalkInMode(): void {
  setWalkInMode(false);
  setWalkInCart([]);
  showPanels();
}

export function setupWalkInCart(openPayment: () => void): void {
  const panel = document.getElementById("walkin-sidebar");
  if (!panel) return;
  setupPriceOverride(renderWalkInCartPanel);
  bindActions(panel, {
    "leave-walk-in": toggleWalkInMode,
    "remove-line": (button) => removeWalkInItem(button.dataset.lineId!),
    "change-price": (button) => openPriceOverride(button.dataset.lineId!),
    "process-payment": openPayment,
  });
}
