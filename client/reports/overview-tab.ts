// The Overview tab: figure cards, the financial summary, the most common
// activities, then the leaderboard, the staff sales lists and the most
// popular drinks, each filled by its own loader.
import { formatCurrency } from "../core/currency";
import { html, type SafeHtml } from "../core/html";
import { tabs } from "../core/list-state";
import { centsToAmount, toCents } from "../sales/money";
import { loadLeaderboard } from "./leaderboard";
import {
  activityFigures,
  openTabsOf,
  outstandingCents,
  type ActionCount,
} from "./overview-figures";
import { MOST_LOG_ENTRIES, readOverviewData, type OverviewData } from "./overview-data";
import type { ReportFilter } from "./report-filter";
import { emptyState, loadingState, meterBar } from "./report-markup";
import { loadBartenderSales, loadWaiterSales } from "./staff-sales";
import { loadTopDrinks } from "./top-drinks";

const ACTIVITY_COLORS = ["#f78166", "#58a6ff", "#3fb950", "#9b59b6", "#f1c40f"];

const money = (amount: number) => formatCurrency(centsToAmount(toCents(amount)));

function figureCard(icon: string, value: string | number, label: string): SafeHtml {
  return html`<div class="report-figure">
    <span class="report-figure-icon">${icon}</span>
    <div>
      <div class="report-figure-value">${value}</div>
      <div class="report-figure-label">${label}</div>
    </div>
  </div>`;
}

const summaryRow = (label: string, value: string | number) =>
  html`<div class="report-summary-row"><span>${label}</span><strong>${value}</strong></div>`;

function activityBars(top: ActionCount[]): SafeHtml {
  if (top.length === 0) return emptyState("📊", "No activity data yet");
  const highest = top[0].count;
  return html`${top.map((row, index) =>
    meterBar(
      row.action,
      Math.round((row.count / highest) * 100),
      String(row.count),
      ACTIVITY_COLORS[index],
    ),
  )}`;
}

export async function renderOverviewTab(filter: ReportFilter): Promise<SafeHtml> {
  const data: OverviewData = await readOverviewData(filter);
  const figures = activityFigures(data.entries, filter.range, filter.today);
  const openTabs = openTabsOf(tabs);
  const today = data.todayTakings;
  return html`<div class="report-figures">
      ${figureCard("💰", money(today?.total ?? 0), "Revenue Today")}
      ${figureCard("💳", today?.transactions ?? 0, "Transactions")}
      ${figureCard("📊", figures.activitiesToday, "Activities Today")}
      ${figureCard("📋", openTabs.length, "Open Tabs")}
    </div>
    <section class="report-section">
      <h3 class="report-section-title">Financial Overview</h3>
      <div class="report-card">
        <div class="report-card-head">
          <h4>💰 Financial Summary</h4>
          <span class="report-date">${filter.today}</span>
        </div>
        ${summaryRow("Total Revenue (All Time)", money(data.allTimeTakings.total))}
        ${summaryRow("Revenue Today", money(today?.total ?? 0))}
        ${summaryRow(
          `Revenue ${filter.range.from} to ${filter.range.to}`,
          money(data.rangeTakings.total),
        )}
        ${summaryRow("Transactions in Range", data.rangeTakings.transactions)}
        ${summaryRow("Outstanding Balances", formatCurrency(centsToAmount(outstandingCents(openTabs))))}
        ${summaryRow("Total Orders Processed", figures.ordersProcessed)}
      </div>
    </section>
    <section class="report-section">
      <h3 class="report-section-title">Activity Breakdown</h3>
      <div class="report-card">
        <h4>📈 Most Common Activities</h4>
        ${
          data.logComplete
            ? ""
            : html`<p class="hint">
              Counted over the newest ${MOST_LOG_ENTRIES.toLocaleString("en")} entries of the range.
            </p>`
        }
        ${activityBars(figures.topActions)}
      </div>
    </section>
    <section class="report-section">
      <h3 class="report-section-title">🏆 Staff Leaderboard</h3>
      <div class="report-card">
        <div class="report-card-head">
          <h4>👨‍🍳 Server Performance</h4>
          <div class="report-periods">
            <button type="button" class="btn btn-small active" data-action="period" data-period="weekly">
              This Week
            </button>
            <button type="button" class="btn btn-small" data-action="period" data-period="monthly">
              This Month
            </button>
            <button type="button" class="btn btn-small" data-action="period" data-period="alltime">
              All Time
            </button>
          </div>
        </div>
        <div id="leaderboard-body">${loadingState("Loading leaderboard...")}</div>
      </div>
    </section>
    <section class="report-section">
      <h3 class="report-section-title">📊 Detailed Performance</h3>
      <div class="report-columns">
        <div class="report-card">
          <h4>👨‍🍳 Bartender/Waiter Sales (Who opened tabs)</h4>
          <div id="bartender-sales-body">${loadingState("Loading staff sales data...")}</div>
        </div>
        <div class="report-card">
          <h4>🍽️ Waiter/Waitress Sales (Who owns the tabs)</h4>
          <div id="waiter-sales-body">${loadingState("Loading waiter sales data...")}</div>
        </div>
      </div>
    </section>`;
}

// Started once the overview is on the page; none waits for another.
export function startOverviewLoaders(isCurrent: () => boolean): void {
  void loadTopDrinks(isCurrent);
  void loadBartenderSales();
  void loadWaiterSales();
  void loadLeaderboard("weekly");
}
