// What the Reports page's bar filter and date fields hold, and which load
// of the report area is the latest, so that an answer of an older load
// never draws over a newer one.
import { utcDate, type DateRange } from "./report-dates";

export interface ReportFilter {
  barId: string;
  range: DateRange;
  today: string;
}

const valueOf = (id: string) =>
  (document.getElementById(id) as HTMLInputElement | HTMLSelectElement | null)?.value ?? "";

export function readReportFilter(now: Date = new Date()): ReportFilter {
  const today = utcDate(now);
  return {
    barId: valueOf("report-bar-filter"),
    range: { from: valueOf("report-date-from") || today, to: valueOf("report-date-to") || today },
    today,
  };
}

let latestLoad = 0;

// Starts a load of the report area; the answer tells whether it is still
// the latest one.
export function startReportLoad(): () => boolean {
  const load = ++latestLoad;
  return () => load === latestLoad && document.getElementById("report-area") !== null;
}

export const reportArea = () => document.getElementById("report-area");
