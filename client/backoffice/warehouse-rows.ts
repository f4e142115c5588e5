// The markup of the warehouse page's item rows and history table.
import { formatCurrency } from "../core/currency";
import { html, type SafeHtml } from "../core/html";
import type { WarehouseItem } from "../records/catalogue";
import { centsToAmount } from "../sales/money";
import {
  itemStatus,
  itemValueCents,
  shownSellingPriceCents,
  STATUS_TEXT,
} from "./warehouse-figures";
import type { StockTransfer } from "./warehouse-state";

export const ITEM_COLUMNS = [
  "Item",
  "Category",
  "Unit",
  "Stock",
  "Min",
  "Cost",
  "Sell Price",
  "Value",
  "Supplier",
  "Status",
];

const orDash = (text: unknown) => (text === null || text === undefined || text === "" ? "-" : text);
const money = (cents: number) => formatCurrency(centsToAmount(cents));

function rowActions(item: WarehouseItem): SafeHtml {
  return html`<span class="warehouse-cell warehouse-actions">
    <button type="button" class="btn btn-small" title="Edit" data-action="edit" data-item-id="${item.id}">✏️</button>
    <button type="button" class="btn btn-small" title="Transfer" data-action="transfer" data-item-id="${item.id}">📤</button>
    <button type="button" class="btn btn-small btn-danger" title="Delete" data-action="delete" data-item-id="${item.id}">🗑️</button>
  </span>`;
}

export function renderItemRow(item: WarehouseItem, manager: boolean): SafeHtml {
  const status = itemStatus(item);
  return html`<div class="warehouse-row" role="row" data-item-id="${item.id}">
    <span class="warehouse-cell warehouse-name"><span>${item.icon || "📦"}</span> ${item.name ?? ""}</span>
    <span class="warehouse-cell">${orDash(item.category)}</span>
    <span class="warehouse-cell">${item.unit || "units"}</span>
    <span class="warehouse-cell stock-${status}">${Number(item.current_stock ?? 0)}</span>
    <span class="warehouse-cell">${Number(item.min_stock_level ?? 0)}</span>
    <span class="warehouse-cell">${formatCurrency(item.cost_per_unit ?? 0)}</span>
    <span class="warehouse-cell">${money(shownSellingPriceCents(item))}</span>
    <span class="warehouse-cell">${money(itemValueCents(item))}</span>
    <span class="warehouse-cell">${orDash(item.supplier)}</span>
    <span class="warehouse-cell"><span class="status-badge ${status}">${STATUS_TEXT[status]}</span></span>
    ${manager ? rowActions(item) : ""}
  </div>`;
}

const HISTORY_TYPES: Record<string, string> = {
  restock: "📥 Restock",
  transfer_to_bar: "📤 To Bar",
};

function localDate(text: string | undefined): string {
  const date = text ? new Date(text) : null;
  return date && !Number.isNaN(date.getTime()) ? date.toLocaleDateString() : "-";
}

export function renderHistory(history: readonly StockTransfer[]): SafeHtml {
  if (history.length === 0) return html`<p class="muted">No transfer history yet</p>`;
  return html`<table class="history-table">
    <thead>
      <tr><th>Date</th><th>Item</th><th>Type</th><th>Qty</th><th>By</th><th>Notes</th></tr>
    </thead>
    <tbody>
      ${history.map(
        (entry) => html`<tr>
          <td>${localDate(entry.created_at)}</td>
          <td>${orDash(entry.item_name)}</td>
          <td>${HISTORY_TYPES[entry.transfer_type ?? ""] ?? "🔄 Adj"}</td>
          <td>${entry.quantity ?? ""}</td>
          <td>${entry.created_by_name || entry.created_by || "-"}</td>
          <td>${orDash(entry.notes)}</td>
        </tr>`,
      )}
    </tbody>
  </table>`;
}
