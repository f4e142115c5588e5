// The End of Day tab: the cash-up of one day and bar as the service sums
// it (so every till shows and prints the same figures), printable on the
// receipt paper and exportable as CSV.
import { downloadCSV } from "../core/csv";
import { html, type SafeHtml } from "../core/html";
import { currentUser } from "../core/session-state";
import { settings } from "../core/settings";
import { showToast } from "../core/toast";
import { printOnReceiptPaper } from "../sales/receipt-preview";
import { cashUpSections, type CashUpSection } from "./end-of-day-parts";
import { endOfDaySheet } from "./end-of-day-sheet";
import { fetchEndOfDay } from "./report-api";
import { endOfDayCSV } from "./report-csv";
import { utcDate } from "./report-dates";
import { barFilterName } from "./report-markup";
import type { EndOfDay } from "./report-types";

// The day chosen, kept while the page is shown; today when it is drawn.
let chosenDate = utcDate();
// The cash-up drawn last, which Print and Export use.
let shown: { report: EndOfDay; barName: string } | null = null;

export function resetEndOfDayDate(): void {
  chosenDate = utcDate();
}

export function chooseEndOfDayDate(date: string): void {
  if (/^\d{4}-\d{2}-\d{2}$/.test(date)) chosenDate = date;
}

function sectionCard(section: CashUpSection): SafeHtml {
  const row = (label: string, count: number | null, amount: string, total = false) =>
    html`<tr class="${total ? "report-total-row" : ""}">
      <td>${label}</td>
      <td>${count ?? ""}</td>
      <td>${amount}</td>
    </tr>`;
  return html`<div class="report-card">
    <h4>${section.title}</h4>
    <table class="report-table">
      <tbody>
        ${section.lines.map((line) => row(line.label, line.count, line.amount))}
        ${row(section.total.label, section.total.count, section.total.amount, true)}
      </tbody>
    </table>
  </div>`;
}

export async function renderEndOfDayTab(barId: string): Promise<SafeHtml> {
  const report = await fetchEndOfDay(chosenDate, barId);
  shown = { report, barName: barFilterName(barId) };
  return html`<div class="report-card-head end-of-day-tools">
      <label
        >Day (UTC)
        <input type="date" id="end-of-day-date" value="${chosenDate}" data-action="end-of-day-date"
      /></label>
      <span>${shown.barName}</span>
      <button type="button" class="btn btn-small" data-action="print-end-of-day">🖨️ Print</button>
      <button type="button" class="btn btn-small" data-action="export-end-of-day">
        📥 Export CSV
      </button>
    </div>
    <div class="report-columns end-of-day">${cashUpSections(report).map(sectionCard)}</div>`;
}

export function printEndOfDay(): void {
  if (!shown) return;
  const heading = {
    businessName: settings.businessName || "Tapro",
    barName: shown.barName,
    date: shown.report.date,
    printedBy: currentUser?.name ?? "",
    printedAt: `${new Date().toISOString().slice(0, 16).replace("T", " ")} UTC`,
  };
  printOnReceiptPaper(endOfDaySheet(heading, cashUpSections(shown.report)));
}

export function exportEndOfDay(): void {
  if (!shown) {
    showToast("No data to export", "error");
    return;
  }
  downloadCSV(endOfDayCSV(shown.report, shown.barName), `end-of-day-${shown.report.date}.csv`);
  showToast("Exported end of day", "success");
}
