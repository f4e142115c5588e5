// Small pieces of markup the report screens share.
import { html, type SafeHtml } from "../core/html";
import { bars } from "../core/list-state";
import { settings } from "../core/settings";

export const emptyState = (icon: string, text: string) =>
  html`<div class="report-empty"><span class="report-empty-icon">${icon}</span>${text}</div>`;

export const errorState = (text: string) =>
  html`<div class="report-empty report-error"><span class="report-empty-icon">⚠️</span>${text}</div>`;

export const loadingState = (text: string) =>
  html`<div class="report-empty"><span class="report-empty-icon">⏳</span>${text}</div>`;

// A labelled bar filled to `percent`, with a value at its right.
export function meterBar(label: string, percent: number, value: string, color: string): SafeHtml {
  const width = Math.max(0, Math.min(100, percent));
  return html`<div class="report-meter">
    <span class="report-meter-label">${label}</span>
    <span class="report-meter-track"
      ><span class="report-meter-fill" style="width: ${width}%; background: ${color}"></span
    ></span>
    <span class="report-meter-value">${value}</span>
  </div>`;
}

export const businessBarName = () => settings.businessName || "Default";

// "All Bars", the business's default bar under its two reserved ids, then
// every bar of the business.
export function barFilterOptions(): SafeHtml {
  return html`<option value="">All Bars</option>
    <option value="demo">${businessBarName()}</option>
    <option value="main">Main Bar</option>
    ${bars.map((bar) => html`<option value="${bar.id}">${bar.name}</option>`)}`;
}

// The name of the bar a filter value stands for.
export function barFilterName(value: string): string {
  if (value === "") return "All Bars";
  if (value === "demo") return businessBarName();
  if (value === "main") return "Main Bar";
  return bars.find((bar) => bar.id === value)?.name ?? value;
}
