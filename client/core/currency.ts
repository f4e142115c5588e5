// Money text in the business's display currency.
import { settings } from "./settings";

export interface Currency {
  code: string;
  name: string;
  symbol: string;
}

export const currencies: Currency[] = [
  { code: "USD", name: "US Dollar", symbol: "$" },
  { code: "ZAR", name: "South African Rand", symbol: "R" },
  { code: "MWK", name: "Malawian Kwacha", symbol: "MK" },
  { code: "KES", name: "Kenyan Shilling", symbol: "KSh" },
  { code: "ZMW", name: "Zambian Kwacha", symbol: "ZK" },
];

export function currencyOf(code: string): Currency {
  return currencies.find((currency) => currency.code === code) ?? currencies[0];
}

// The symbol, then the amount with two decimals and thousands grouped by
// commas: 1234.5 in dollars is "$1,234.50", -1234.5 is "$-1,234.50".
export function formatCurrency(amount: unknown): string {
  const value = Number(amount);
  const fixed = (Number.isFinite(value) ? value : 0).toFixed(2);
  const [whole, decimals] = fixed.split(".");
  const grouped = whole.replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  return `${currencyOf(settings.currency).symbol}${grouped}.${decimals}`;
}
