// Everything the overview shows, read at once: the activity log of the
// date range for the activity counts, and the service's takings for every
// money figure (today, the range and all time).
import type { AuditLogEntry } from "../records/audit-log";
import { nextDay, rangeHolds } from "./report-dates";
import type { ReportFilter } from "./report-filter";
import { fetchTakings } from "./report-api";
import { readLog } from "./log-reader";
import type { Takings } from "./report-types";

// Beyond this many entries in the range, the counts say they cover the
// newest ones only.
export const MOST_LOG_ENTRIES = 50_000;

export interface OverviewData {
  entries: AuditLogEntry[];
  logComplete: boolean;
  // Null when the range leaves today out.
  todayTakings: Takings | null;
  rangeTakings: Takings;
  allTimeTakings: Takings;
}

export async function readOverviewData(filter: ReportFilter): Promise<OverviewData> {
  const { barId, range, today } = filter;
  const emptyRange = range.from > range.to;
  const [log, rangeTakings, allTimeTakings, todayTakings] = await Promise.all([
    emptyRange
      ? { entries: [], complete: true }
      : readLog({ barId, since: range.from, until: nextDay(range.to) }, MOST_LOG_ENTRIES),
    fetchTakings(range.from, range.to, barId),
    fetchTakings(null, null, barId),
    rangeHolds(range, today) ? fetchTakings(today, today, barId) : null,
  ]);
  return {
    entries: log.entries,
    logComplete: log.complete,
    todayTakings,
    rangeTakings,
    allTimeTakings,
  };
}
