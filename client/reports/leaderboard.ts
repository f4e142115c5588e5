// The staff leaderboard of the overview: sales per person for this week,
// this month or all time.
import { formatCurrency } from "../core/currency";
import { html, setHtml } from "../core/html";
import { centsToAmount } from "../sales/money";
import { leaderboardRows, type LeaderboardRow } from "./leaderboard-rows";
import { fetchReportRows } from "./report-api";
import { emptyState, errorState } from "./report-markup";
import type { StaffSalesRow } from "./report-types";

export type LeaderboardPeriod = "weekly" | "monthly" | "alltime";

const ENDPOINTS: Record<LeaderboardPeriod, string> = {
  weekly: "/reports/weekly-performers",
  monthly: "/reports/monthly-top-performers",
  alltime: "/reports/bartender-sales",
};

const MEDALS = ["🥇", "🥈", "🥉"];
const money = (cents: number) => formatCurrency(centsToAmount(cents));

function renderRow(row: LeaderboardRow, index: number) {
  return html`<div class="leaderboard-row ${index < 3 ? `top-${index + 1}` : ""}">
    <span>${MEDALS[index] ?? ""}</span>
    <span class="leaderboard-name">${row.name}</span>
    <span>${money(row.salesCents)}</span>
    <span>${row.transactions}</span>
    <span>${row.tabs}</span>
    <span>${money(row.averageCents)}</span>
    <span class="leaderboard-track"
      ><span class="leaderboard-fill" style="width: ${row.performance}%"></span
    ></span>
  </div>`;
}

// Later answers win: a period pressed while another loads shows its own.
let latestPeriod: LeaderboardPeriod = "weekly";

export async function loadLeaderboard(period: LeaderboardPeriod): Promise<void> {
  latestPeriod = period;
  const body = () => (latestPeriod === period ? document.getElementById("leaderboard-body") : null);
  try {
    const rows = leaderboardRows(await fetchReportRows<StaffSalesRow>(ENDPOINTS[period]));
    const area = body();
    if (!area) return;
    if (rows.length === 0) {
      setHtml(area, emptyState("🏆", "No performance data for this period"));
      return;
    }
    setHtml(
      area,
      html`<div class="leaderboard-row leaderboard-head">
          <span>#</span><span>Server</span><span>Sales</span><span>Txns</span><span>Tabs</span
          ><span>Avg/Tab</span><span>Performance</span>
        </div>
        ${rows.map(renderRow)}`,
    );
  } catch (error) {
    console.error("Loading the leaderboard failed", error);
    const area = body();
    if (area) setHtml(area, errorState("Failed to load leaderboard"));
  }
}

export function switchLeaderboardPeriod(period: LeaderboardPeriod): void {
  for (const button of document.querySelectorAll<HTMLElement>("[data-period]")) {
    button.classList.toggle("active", button.dataset.period === period);
  }
  void loadLeaderboard(period);
}
