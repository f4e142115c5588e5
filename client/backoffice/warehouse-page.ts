// The warehouse page: figures, tools, the item list (only the rows in sight
// are drawn, so thousands of items cost no more than a screenful) and the
// transfer history.
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { warehouseItems } from "../core/list-state";
import { can } from "../core/roles";
import { currentUser } from "../core/session-state";
import type { WarehouseItem } from "../records/catalogue";
import { centsToAmount } from "../sales/money";
import { VirtualGrid } from "../core/virtual-grid";
import { confirmDeleteWarehouseItem, showWarehouseItemModal } from "./warehouse-item-form";
import { exportWarehouseList } from "./warehouse-export";
import { showImportWarehouseModal } from "./warehouse-import-modal";
import { loadWarehouse } from "./warehouse-load";
import { ITEM_COLUMNS, renderHistory, renderItemRow } from "./warehouse-rows";
import { transferHistory } from "./warehouse-state";
import { warehouseTotals } from "./warehouse-figures";
import { showTransferModal } from "./transfer-form";

// One row per grid line: wider than any window, so the grid has one column.
const ROW_SHAPE = { minColumnWidth: 100_000, rowHeight: 44, gap: 0 };

let grid: VirtualGrid<WarehouseItem> | null = null;

const isManager = () => can(currentUser?.role, "canManageWarehouse");
const searchBox = () => document.getElementById("warehouse-search") as HTMLInputElement | null;

function renderTools(): SafeHtml {
  return html`<div class="warehouse-tools">
    <button type="button" class="btn" data-action="export">📥 Export</button>
    <button type="button" class="btn" data-action="import">📤 Import CSV</button>
    <button type="button" class="btn btn-primary" data-action="add">+ Add Item</button>
  </div>`;
}

function renderStat(icon: string, label: string, value: unknown): SafeHtml {
  return html`<div class="stat-card">
    <span class="stat-icon">${icon}</span>
    <div><div class="stat-value">${value}</div><div class="stat-label">${label}</div></div>
  </div>`;
}

export function renderWarehousePage(): SafeHtml {
  const manager = isManager();
  const totals = warehouseTotals(warehouseItems);
  const columns = manager ? [...ITEM_COLUMNS, "Actions"] : ITEM_COLUMNS;
  return html`<div class="warehouse-page ${manager ? "with-actions" : ""}">
    <div class="page-header">
      <div>
        <h2>Warehouse</h2>
        <p class="page-subtitle">Manage stock and transfers to bar</p>
      </div>
      <input type="search" id="warehouse-search" placeholder="Search warehouse..." />
    </div>
    <div class="warehouse-stats">
      ${renderStat("📦", "Total Items", totals.count)}
      ${renderStat("⚠️", "Low Stock", totals.low)}
      ${renderStat("💰", "Total Value", formatCurrency(centsToAmount(totals.valueCents)))}
    </div>
    ${manager ? renderTools() : ""}
    <div class="warehouse-table" role="table">
      <div class="warehouse-row warehouse-head" role="row">
        ${columns.map((column) => html`<span class="warehouse-cell" role="columnheader">${column}</span>`)}
      </div>
      ${
        warehouseItems.length === 0
          ? html`<div class="warehouse-empty">📦 No items in warehouse yet</div>`
          : html`<div class="warehouse-rows" id="warehouse-rows"></div>`
      }
    </div>
    <h3 class="warehouse-history-title">📋 Transfer History</h3>
    <div id="warehouse-history">${renderHistory(transferHistory)}</div>
  </div>`;
}

// Shows the rows whose name holds the search text (any case).
export function filterWarehousePage(): void {
  const search = (searchBox()?.value ?? "").trim().toLowerCase();
  const shown =
    search === ""
      ? warehouseItems
      : warehouseItems.filter((item) =>
          String(item.name ?? "")
            .toLowerCase()
            .includes(search),
        );
  grid?.setItems(shown);
}

function bindPage(page: HTMLElement): void {
  bindActions(page, {
    export: exportWarehouseList,
    import: showImportWarehouseModal,
    add: () => showWarehouseItemModal(),
    edit: (button) => showWarehouseItemModal(button.dataset.itemId),
    transfer: (button) => showTransferModal(button.dataset.itemId),
    delete: (button) => void confirmDeleteWarehouseItem(button.dataset.itemId!),
  });
  searchBox()!.addEventListener("input", filterWarehousePage);
}

// Draws the page from the lists in memory. A search being typed is kept, so
// that a load finishing meanwhile does not throw it away.
export function drawWarehousePage(): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  const search = searchBox()?.value ?? "";
  setHtml(main, renderWarehousePage());
  const page = main.querySelector<HTMLElement>(".warehouse-page")!;
  bindPage(page);
  const rows = document.getElementById("warehouse-rows");
  const manager = isManager();
  grid = rows ? new VirtualGrid(rows, ROW_SHAPE, (item) => renderItemRow(item, manager)) : null;
  searchBox()!.value = search;
  filterWarehousePage();
}

export function showWarehousePage(): void {
  const box = searchBox();
  if (box) box.value = "";
  drawWarehousePage();
  void loadWarehouse();
}
