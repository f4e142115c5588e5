// Barcode labels, printed from a window of their own: one label
// (`printBarcode`) or a sheet (`printBarcodesList`, and the Stock page's
// `printSelectedBarcodes` and `printAllBarcodes`). The symbols are drawn
// here as Code 128 SVG and the window gets finished markup: it runs no
// script and loads nothing.
import { formatCurrency } from "../core/currency";
import { html, trustedHtml, type SafeHtml } from "../core/html";
import { drinks } from "../core/list-state";
import { showToast } from "../core/toast";
import type { Drink } from "../records/catalogue";
import { drawCode128 } from "./barcode";

const SVG_NS = "http://www.w3.org/2000/svg";

const barcodeOf = (drink: Drink) => (drink.barcode as string | undefined) || "";

// The symbol as markup: bars drawn from the code as a value, never read as
// markup, so the result holds only the renderer's own elements.
function symbolMarkup(code: string, height: number): SafeHtml {
  const svg = document.createElementNS(SVG_NS, "svg") as SVGSVGElement;
  drawCode128(svg, code, { moduleWidth: 1.2, height });
  svg.setAttribute("class", "label-symbol");
  return trustedHtml(svg.outerHTML);
}

const LABEL_PAGE_STYLE = `
  body { font-family: Arial, sans-serif; padding: 10px; margin: 0; background: #fff; color: #000; }
  .label { border: 2px solid #000; border-radius: 8px; text-align: center; break-inside: avoid; page-break-inside: avoid; box-sizing: border-box; }
  .label-name { font-weight: bold; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
  .label-symbol { max-width: 100%; height: auto; }
  .label-code { font-family: monospace; font-size: 12px; font-weight: bold; letter-spacing: 1px; word-break: break-all; }
  .single { padding: 15px; margin: 10px auto; max-width: 200px; }
  .single .label-name { font-size: 14px; }
  .single .label-price { font-size: 16px; }
  .sheet { display: inline-block; vertical-align: top; width: 170px; padding: 10px; margin: 6px; }
  .sheet .label-name { font-size: 11px; }
  .sheet .label-price { font-size: 13px; }
  @media print {
    body { padding: 0; }
    .single { margin: 5px; }
    .sheet { margin: 3px; width: 150px; }
  }`;

function renderLabel(drink: Drink, kind: "single" | "sheet"): SafeHtml {
  return html`<div class="label ${kind}">
    <div class="label-name">${drink.name}</div>
    ${symbolMarkup(barcodeOf(drink), kind === "single" ? 40 : 35)}
    <div class="label-code">${barcodeOf(drink)}</div>
    <div class="label-price">${formatCurrency(drink.price)}</div>
  </div>`;
}

function labelPage(title: string, labels: SafeHtml[]): string {
  return html`<!doctype html>
    <html>
      <head>
        <meta charset="utf-8" />
        <title>${title}</title>
        <style>
          ${trustedHtml(LABEL_PAGE_STYLE)}
        </style>
      </head>
      <body>
        ${labels}
      </body>
    </html>`.text;
}

// Opens a window holding `page`; null (and the warning) when it is refused.
function openLabelWindow(page: string, width: number, height: number): Window | null {
  const labelWindow = window.open("", "_blank", `width=${width},height=${height}`);
  if (!labelWindow) {
    showToast("Please allow popups to print", "warning");
    return null;
  }
  labelWindow.document.open();
  labelWindow.document.write(page);
  labelWindow.document.close();
  return labelWindow;
}

export function printBarcode(drinkId: string): void {
  const drink = drinks.find((candidate) => candidate.id === drinkId);
  if (!drink || !barcodeOf(drink)) return showToast("No barcode available", "error");
  const page = labelPage(`Barcode - ${drink.name ?? ""}`, [renderLabel(drink, "single")]);
  const labelWindow = openLabelWindow(page, 600, 400);
  if (!labelWindow) return;
  setTimeout(() => {
    labelWindow.print();
    setTimeout(() => labelWindow.close(), 500);
  }, 300);
}

export function printBarcodesList(list: readonly Drink[]): void {
  if (list.length === 0) return showToast("No drinks to print", "error");
  const page = labelPage(
    "Barcode Labels",
    list.map((drink) => renderLabel(drink, "sheet")),
  );
  const labelWindow = openLabelWindow(page, 800, 600);
  if (labelWindow) setTimeout(() => labelWindow.print(), 500);
}

// The ticked drinks that have a barcode, in list order.
export function printSelectedBarcodes(selected: ReadonlySet<string>): void {
  if (selected.size === 0) return showToast("No drinks selected", "warning");
  const chosen = drinks.filter((drink) => selected.has(drink.id) && barcodeOf(drink));
  if (chosen.length === 0) return showToast("No drinks found for selected items", "error");
  printBarcodesList(chosen);
}

export function printAllBarcodes(): void {
  const labelled = drinks.filter((drink) => barcodeOf(drink));
  if (labelled.length === 0) return showToast("No drinks with barcodes", "error");
  printBarcodesList(labelled);
}
