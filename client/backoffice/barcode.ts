// Internal barcodes and their Code 128 drawing.
import JsBarcode from "jsbarcode";

const PREFIX = "BR";
// Character codes of "B" (66) and "R" (82).
const PREFIX_SUM = 148;

// "BR", six random digits and a check digit: the prefix's character codes
// plus the digits, modulo 10.
export function generateBarcode(random: () => number = Math.random): string {
  const digits = String(Math.floor(random() * 1_000_000)).padStart(6, "0");
  const sum = [...digits].reduce((total, digit) => total + Number(digit), PREFIX_SUM);
  return `${PREFIX}${digits}${sum % 10}`;
}

export interface SymbolSize {
  moduleWidth: number;
  height: number;
}

// Draws `code` as a Code 128 symbol (code set chosen automatically) into
// `svg`, without quiet zone or text under the bars. The code is passed as a
// value, never as markup.
export function drawCode128(svg: SVGSVGElement, code: string, size: SymbolSize): void {
  JsBarcode(svg, code, {
    format: "CODE128",
    width: size.moduleWidth,
    height: size.height,
    margin: 0,
    displayValue: false,
  });
}
