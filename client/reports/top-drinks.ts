// The best-selling drinks: the Top Drinks tab (for the bar filter) and the
// overview's "Most Popular Drinks" (every bar).
import { formatCurrency } from "../core/currency";
import { html, setHtml, type SafeHtml } from "../core/html";
import { fetchReportRows } from "./report-api";
import { emptyState, meterBar } from "./report-markup";
import type { TopDrinkRow } from "./report-types";

const POPULAR_COLORS = ["#f78166", "#a371f7", "#58a6ff", "#3fb950", "#d2a8ff"];

export async function renderTopDrinksTab(barId: string): Promise<SafeHtml> {
  const rows = await fetchReportRows<TopDrinkRow>("/reports/top-drinks", { bar_id: barId });
  if (rows.length === 0) return emptyState("🍺", "No drink sales data available");
  return html`<div class="report-card">
    <h3>🍺 Top Selling Drinks</h3>
    <table class="report-table">
      <thead>
        <tr>
          <th>Drink</th>
          <th>Orders</th>
          <th>Quantity Sold</th>
          <th>Revenue</th>
        </tr>
      </thead>
      <tbody>
        ${rows.map(
          (row, index) =>
            html`<tr>
              <td>${index + 1}. ${row.drink_name ?? ""}</td>
              <td>${row.order_count ?? 0}</td>
              <td>${row.quantity_sold ?? 0}</td>
              <td>${formatCurrency(row.total_revenue ?? 0)}</td>
            </tr>`,
        )}
      </tbody>
    </table>
  </div>`;
}

function popularBars(rows: TopDrinkRow[]): SafeHtml {
  const first = Number(rows[0].order_count ?? 0);
  return html`${rows.map((row, index) => {
    const count = Number(row.order_count ?? 0);
    const percent = first > 0 ? Math.min(100, (count / first) * 100) : 0;
    const color = POPULAR_COLORS[index % POPULAR_COLORS.length];
    return meterBar(`${index + 1}. ${row.drink_name ?? ""}`, percent, String(count), color);
  })}`;
}

// Appends the section at the end of the report area the first time there
// are rows; a failure leaves the area as it is.
export async function loadTopDrinks(isCurrent: () => boolean): Promise<void> {
  let rows: TopDrinkRow[];
  try {
    rows = await fetchReportRows<TopDrinkRow>("/reports/top-drinks");
  } catch (error) {
    console.error("Loading the most popular drinks failed", error);
    return;
  }
  const area = document.getElementById("report-area");
  if (!area || !isCurrent()) return;
  let body = document.getElementById("popular-drinks-body");
  if (!body) {
    if (rows.length === 0) return;
    const section = document.createElement("section");
    section.className = "report-section";
    setHtml(
      section,
      html`<h3 class="report-section-title">Top Performing Drinks</h3>
        <div class="report-card">
          <h4>🍻 Most Popular Drinks</h4>
          <div id="popular-drinks-body"></div>
        </div>`,
    );
    area.append(section);
    body = document.getElementById("popular-drinks-body")!;
  }
  setHtml(body, rows.length === 0 ? emptyState("🍻", "No sales data yet") : popularBars(rows));
}
