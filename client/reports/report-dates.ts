// Report dates are UTC calendar dates (year-month-day), compared as text.

export function utcDate(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}

export function nextDay(date: string): string {
  const day = new Date(`${date}T00:00:00Z`);
  day.setUTCDate(day.getUTCDate() + 1);
  return utcDate(day);
}

export interface DateRange {
  from: string;
  to: string;
}

// The date part of a stored time: the text before the letter T.
function datePartOf(createdAt: string | null | undefined): string | null {
  return createdAt ? createdAt.split("T")[0] : null;
}

// A time lies in the range when its date part lies between the two dates,
// both included; a start after the end holds nothing.
export function inRange(createdAt: string | null | undefined, range: DateRange): boolean {
  const date = datePartOf(createdAt);
  return date !== null && date >= range.from && date <= range.to;
}

export const rangeHolds = (range: DateRange, date: string) =>
  date >= range.from && date <= range.to;
