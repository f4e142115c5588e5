// The cash-up on 58 mm receipt paper, in the receipt's own layout classes
// so that it prints through the receipt's print style sheet.
import { html, type SafeHtml } from "../core/html";
import type { CashUpSection } from "./end-of-day-parts";

export interface SheetHeading {
  businessName: string;
  barName: string;
  date: string;
  printedBy: string;
  printedAt: string;
}

function sectionLines(section: CashUpSection): SafeHtml {
  const line = (label: string, count: number | null, amount: string, bold = false) =>
    html`<div class="receipt-item ${bold ? "receipt-strong" : ""}">
      <span class="receipt-item-name">${label}</span>
      <span class="receipt-item-qty">${count ?? ""}</span>
      <span class="receipt-item-amount">${amount}</span>
    </div>`;
  return html`<div class="receipt-section-title">${section.title}</div>
    <div class="receipt-items">
      ${section.lines.map((entry) => line(entry.label, entry.count, entry.amount))}
      ${line(section.total.label, section.total.count, section.total.amount, true)}
    </div>
    <div class="receipt-divider"></div>`;
}

export function endOfDaySheet(heading: SheetHeading, sections: CashUpSection[]): SafeHtml {
  return html`<div class="receipt end-of-day-sheet">
    <div class="receipt-header">
      <div class="receipt-business">${heading.businessName}</div>
      <div class="receipt-info">END OF DAY</div>
    </div>
    <div class="receipt-meta">
      <div>Day: ${heading.date} (UTC)</div>
      <div>Bar: ${heading.barName}</div>
      <div>Printed: ${heading.printedAt}</div>
      <div>By: ${heading.printedBy}</div>
    </div>
    <div class="receipt-divider"></div>
    ${sections.map(sectionLines)}
  </div>`;
}
