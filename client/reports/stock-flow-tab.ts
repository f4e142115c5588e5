// The Stock Flow tab: per drink and bar, what came in, what was sold, what
// is left and the difference, with its CSV download.
import { downloadCSV } from "../core/csv";
import { html, type SafeHtml } from "../core/html";
import { fetchReportRows } from "./report-api";
import { stockFlowCSV } from "./report-csv";
import { businessBarName, emptyState } from "./report-markup";
import type { StockFlowRow } from "./report-types";

// The rows last drawn, which "📥 Download Excel" saves.
let shownRows: StockFlowRow[] = [];

function varianceCell(variance: number): SafeHtml {
  const rounded = Math.round(variance);
  const tone = rounded > 0 ? "positive" : rounded < 0 ? "negative" : "";
  return html`<td class="variance ${tone}">${rounded}</td>`;
}

export async function renderStockFlowTab(barId: string): Promise<SafeHtml> {
  shownRows = await fetchReportRows<StockFlowRow>("/reports/stock-flow", { bar_id: barId });
  if (shownRows.length === 0) return emptyState("📦", "No stock data available");
  return html`<div class="report-card">
    <div class="report-card-head">
      <h3>📦 Stock Flow Report</h3>
      <button type="button" class="btn btn-small" data-action="download-stock-flow">
        📥 Download Excel
      </button>
    </div>
    <div class="report-table-scroll">
      <table class="report-table">
        <thead>
          <tr>
            <th>Drink</th>
            <th>Bar</th>
            <th>Transferred In</th>
            <th>Sold</th>
            <th>Current Stock</th>
            <th>Variance</th>
          </tr>
        </thead>
        <tbody>
          ${shownRows.map(
            (row) =>
              html`<tr>
                <td>${row.drink_name ?? ""}</td>
                <td>${row.bar_name || businessBarName()}</td>
                <td>${row.transferred_in ?? 0}</td>
                <td>${row.sold ?? 0}</td>
                <td>${row.current_stock ?? 0}</td>
                ${varianceCell(Number(row.variance ?? 0))}
              </tr>`,
          )}
        </tbody>
      </table>
    </div>
  </div>`;
}

export function downloadStockFlow(): void {
  downloadCSV(stockFlowCSV(shownRows, businessBarName()), "stock-flow.csv");
}
