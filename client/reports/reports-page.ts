// The Reports page: bar filter, date range, the report tabs and the report
// area below them, which each load redraws whole.
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { can } from "../core/roles";
import { currentUser } from "../core/session-state";
import {
  chooseEndOfDayDate,
  exportEndOfDay,
  printEndOfDay,
  renderEndOfDayTab,
  resetEndOfDayDate,
} from "./end-of-day-tab";
import { switchLeaderboardPeriod, type LeaderboardPeriod } from "./leaderboard";
import { renderOverviewTab, startOverviewLoaders } from "./overview-tab";
import { utcDate } from "./report-dates";
import { readReportFilter, reportArea, startReportLoad, type ReportFilter } from "./report-filter";
import { barFilterOptions, errorState, loadingState } from "./report-markup";
import { exportBartenderSales, exportWaiterSales } from "./staff-sales";
import { downloadStockFlow, renderStockFlowTab } from "./stock-flow-tab";
import { renderTopDrinksTab } from "./top-drinks";

export type ReportTab = "overview" | "stock" | "drinks" | "endofday";

const TABS: Array<{ key: ReportTab; label: string }> = [
  { key: "overview", label: "📊 Overview" },
  { key: "stock", label: "📦 Stock Flow" },
  { key: "drinks", label: "🍺 Top Drinks" },
  { key: "endofday", label: "🧾 End of Day" },
];

// Kept while the application runs, so the page reopens on the last tab.
export let currentReportTab: ReportTab = "overview";

// The cash-up is for the managers of the till: administrators and supervisors.
const mayCashUp = () => can(currentUser?.role, "canViewReports");

function renderTab(tab: ReportTab, filter: ReportFilter): Promise<SafeHtml> {
  if (tab === "stock") return renderStockFlowTab(filter.barId);
  if (tab === "drinks") return renderTopDrinksTab(filter.barId);
  if (tab === "endofday" && mayCashUp()) return renderEndOfDayTab(filter.barId);
  return renderOverviewTab(filter);
}

export async function loadReports(): Promise<void> {
  const area = reportArea();
  if (!area) return;
  const isCurrent = startReportLoad();
  const filter = readReportFilter();
  setHtml(area, loadingState("Loading reports..."));
  try {
    const markup = await renderTab(currentReportTab, filter);
    if (!isCurrent()) return;
    setHtml(area, markup);
    if (currentReportTab === "overview") startOverviewLoaders(isCurrent);
  } catch (error) {
    console.error("Loading reports failed", error);
    if (isCurrent()) setHtml(area, errorState("Failed to load reports"));
  }
}

export function showReportTab(tab: ReportTab): void {
  currentReportTab = tab;
  for (const button of document.querySelectorAll<HTMLElement>(".report-tab")) {
    button.classList.toggle("active", button.dataset.tab === tab);
  }
  void loadReports();
}

function renderReportsPage(): SafeHtml {
  const today = utcDate();
  const tabs = TABS.filter((tab) => tab.key !== "endofday" || mayCashUp());
  return html`<div class="reports-page">
    <div class="page-header">
      <div>
        <h2>Reports</h2>
        <p class="page-subtitle">Business insights and analytics</p>
      </div>
      <div class="report-filters">
        <select id="report-bar-filter" aria-label="Bar">
          ${barFilterOptions()}
        </select>
        <input type="date" id="report-date-from" value="${today}" aria-label="From" />
        <span>to</span>
        <input type="date" id="report-date-to" value="${today}" aria-label="To" />
        <button type="button" class="btn" data-action="refresh">🔄 Refresh</button>
      </div>
    </div>
    <div class="report-tabs">
      ${tabs.map(
        (tab) =>
          html`<button
            type="button"
            class="btn report-tab ${tab.key === currentReportTab ? "active" : ""}"
            data-action="tab"
            data-tab="${tab.key}"
          >
            ${tab.label}
          </button>`,
      )}
    </div>
    <div id="report-area" class="report-area"></div>
  </div>`;
}

function bindReportsPage(page: HTMLElement): void {
  bindActions(page, {
    refresh: () => void loadReports(),
    tab: (button) => showReportTab(button.dataset.tab as ReportTab),
    period: (button) => switchLeaderboardPeriod(button.dataset.period as LeaderboardPeriod),
    "export-bartender-sales": () => void exportBartenderSales(),
    "export-waiter-sales": () => void exportWaiterSales(),
    "download-stock-flow": downloadStockFlow,
    "print-end-of-day": printEndOfDay,
    "export-end-of-day": exportEndOfDay,
  });
  bindActions(
    page,
    {
      "end-of-day-date": (input) => {
        chooseEndOfDayDate((input as HTMLInputElement).value);
        void loadReports();
      },
    },
    "change",
  );
}

export function showReportsPage(): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  if (currentReportTab === "endofday" && !mayCashUp()) currentReportTab = "overview";
  resetEndOfDayDate();
  setHtml(main, renderReportsPage());
  bindReportsPage(main.querySelector<HTMLElement>(".reports-page")!);
  void loadReports();
}
