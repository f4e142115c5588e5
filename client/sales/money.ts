// Money on the sales floor is added up in hundredths, so that three 0.10
// drinks make exactly 0.30.
import type { WalkInCartLine } from "../records/walk-in";

export function toCents(amount: unknown): number {
  const value = Number(amount);
  return Number.isFinite(value) ? Math.round(value * 100) : 0;
}

export function centsToAmount(cents: number): number {
  return cents / 100;
}

export function cartTotalCents(lines: readonly WalkInCartLine[]): number {
  return lines.reduce((sum, line) => sum + toCents(line.price) * line.quantity, 0);
}
