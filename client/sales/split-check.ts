// The arithmetic of a split bill, in whole cents so that the persons' shares
// add up to the bill exactly: whether the shares cover the total, and the
// payments a confirmed split takes, one per person with an amount.
import { toCents } from "./money";

// A share as typed: empty, not a number, 0 or negative counts as nothing.
export function shareCents(text: string): number {
  const value = Number(text.trim());
  return value > 0 ? toCents(value) : 0;
}

export type SplitCheck =
  { kind: "balanced" } | { kind: "remaining"; cents: number } | { kind: "over"; cents: number };

export function checkSplit(totalCents: number, shares: string[]): SplitCheck {
  const remainder = totalCents - shares.reduce((sum, text) => sum + shareCents(text), 0);
  if (remainder > 0) return { kind: "remaining", cents: remainder };
  if (remainder < 0) return { kind: "over", cents: -remainder };
  return { kind: "balanced" };
}

export interface SplitPerson {
  name: string;
  share: string;
}

// One payment of a split: its position (0-based) among `count` payments.
export interface SplitPayment {
  tabId: string;
  index: number;
  amount: number;
  count: number;
  name: string;
}

// The payments of a split, one per person with an amount, in list order;
// a person left unnamed is called by their place in the series.
export function splitPayments(tabId: string, persons: SplitPerson[]): SplitPayment[] {
  const paying = persons.filter((person) => shareCents(person.share) > 0);
  return paying.map((person, index) => ({
    tabId,
    index,
    amount: shareCents(person.share) / 100,
    count: paying.length,
    name: person.name.trim() || `Person ${index + 1}`,
  }));
}

export function seriesTitle(payment: SplitPayment): string {
  return `Payment ${payment.index + 1} of ${payment.count} - ${payment.name}`;
}
