// The split bill under way, in page memory only: the payments still to take
// and the one being taken now. Lost on reload; payments already made stay
// on the service.
import type { SplitPayment } from "./split-check";

let queue: SplitPayment[] = [];
export let splitPaymentInProgress: SplitPayment | null = null;

export function startSplit(payments: SplitPayment[]): void {
  queue = [...payments];
  splitPaymentInProgress = null;
}

// Makes the next payment the one in progress; null when none is left.
export function takeNextSplitPayment(): SplitPayment | null {
  splitPaymentInProgress = queue.shift() ?? null;
  return splitPaymentInProgress;
}

export function splitPaymentsRemain(): boolean {
  return queue.length > 0;
}

export function endSplit(): void {
  queue = [];
  splitPaymentInProgress = null;
}
