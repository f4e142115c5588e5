// The overview's two staff sales lists and their CSV exports: the staff who
// opened the tabs ("bartender") and the owners of the tabs ("waiter").
import { formatCurrency } from "../core/currency";
import { downloadCSV } from "../core/csv";
import { html, setHtml } from "../core/html";
import { showToast } from "../core/toast";
import { centsToAmount } from "../sales/money";
import { staffSalesBars } from "./leaderboard-rows";
import { fetchReportRows } from "./report-api";
import { bartenderSalesCSV, waiterSalesCSV } from "./report-csv";
import { emptyState, errorState, meterBar } from "./report-markup";
import type { StaffSalesRow } from "./report-types";

interface StaffList {
  endpoint: string;
  bodyId: string;
  nameField: "bartender_name" | "waiter_name";
  emptyIcon: string;
  emptyText: string;
  color: string;
  exportAction: string;
}

const BARTENDERS: StaffList = {
  endpoint: "/reports/bartender-sales",
  bodyId: "bartender-sales-body",
  nameField: "bartender_name",
  emptyIcon: "👨‍🍳",
  emptyText: "No bartender sales data yet",
  color: "#3fb950",
  exportAction: "export-bartender-sales",
};

const WAITERS: StaffList = {
  endpoint: "/reports/waiter-sales",
  bodyId: "waiter-sales-body",
  nameField: "waiter_name",
  emptyIcon: "🍽️",
  emptyText: "No waiter sales data yet",
  color: "#a371f7",
  exportAction: "export-waiter-sales",
};

const placeOf = (index: number) => ["🥇", "🥈", "🥉"][index] ?? `${index + 1}.`;

async function loadStaffList(list: StaffList): Promise<void> {
  try {
    const rows = await fetchReportRows<StaffSalesRow>(list.endpoint);
    const body = document.getElementById(list.bodyId);
    if (!body) return;
    if (rows.length === 0) {
      setHtml(body, emptyState(list.emptyIcon, list.emptyText));
      return;
    }
    const bars = staffSalesBars(rows, list.nameField);
    setHtml(
      body,
      html`<div class="report-card-tools">
          <button type="button" class="btn btn-small" data-action="${list.exportAction}">
            📥 Export CSV
          </button>
        </div>
        ${bars.map((bar, index) =>
          meterBar(
            `${placeOf(index)} ${bar.name}`,
            bar.width,
            `${formatCurrency(centsToAmount(bar.salesCents))} (${bar.transactions} txns)`,
            list.color,
          ),
        )}`,
    );
  } catch (error) {
    console.error(`Loading ${list.endpoint} failed`, error);
    const body = document.getElementById(list.bodyId);
    if (body) setHtml(body, errorState("Failed to load sales data"));
  }
}

export const loadBartenderSales = () => loadStaffList(BARTENDERS);
export const loadWaiterSales = () => loadStaffList(WAITERS);

async function exportStaffList(
  endpoint: string,
  toText: (rows: StaffSalesRow[]) => string,
  fileName: string,
  toast: string,
): Promise<void> {
  let rows: StaffSalesRow[];
  try {
    rows = await fetchReportRows<StaffSalesRow>(endpoint);
  } catch (error) {
    console.error(`Exporting ${endpoint} failed`, error);
    return;
  }
  if (rows.length === 0) {
    showToast("No data to export", "error");
    return;
  }
  downloadCSV(toText(rows), fileName);
  showToast(toast, "success");
}

export const exportBartenderSales = () =>
  exportStaffList(
    BARTENDERS.endpoint,
    bartenderSalesCSV,
    "bartender_sales.csv",
    "Exported bartender sales",
  );

export const exportWaiterSales = () =>
  exportStaffList(WAITERS.endpoint, waiterSalesCSV, "waiter_sales.csv", "Exported waiter sales");
