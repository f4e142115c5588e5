// Reads of the report endpoints and the activity log. Reports are read
// fresh every time (never from the offline copies): an old figure shown as
// today's would mislead.
import type { AuditLogEntry } from "../records/audit-log";
import { withQuery } from "../core/api";
import { fetchAPI } from "../core/service-client";
import type { EndOfDay, Takings } from "./report-types";

// Query values left empty or absent are not sent.
type Query = Record<string, string | number | null | undefined>;

function pathOf(path: string, query: Query): string {
  const given = Object.entries(query).map(([key, value]) => [
    key,
    value === undefined || value === null || value === "" ? null : String(value),
  ]);
  return withQuery(path, Object.fromEntries(given));
}

export async function fetchReport<T>(path: string, query: Query = {}): Promise<T> {
  return (await fetchAPI<T>(pathOf(path, query))) as T;
}

// A report answer that should be a list, or an empty list.
export async function fetchReportRows<T>(path: string, query: Query = {}): Promise<T[]> {
  const answer = await fetchReport<unknown>(path, query);
  return Array.isArray(answer) ? (answer as T[]) : [];
}

export interface LogQuery {
  barId?: string | null;
  // ISO times: since inclusive, until exclusive.
  since?: string | null;
  until?: string | null;
  limit?: number;
}

// The newest entries first.
export async function fetchAuditLogs(query: LogQuery): Promise<AuditLogEntry[]> {
  const answer = await fetchReport<unknown>("/audit-logs", {
    bar_id: query.barId,
    since: query.since,
    until: query.until,
    limit: query.limit,
  });
  if (!Array.isArray(answer)) throw new Error("Malformed activity log answer");
  return answer as AuditLogEntry[];
}

export const fetchTakings = (from: string | null, to: string | null, barId: string) =>
  fetchReport<Takings>("/reports/takings", { from, to, bar_id: barId });

export const fetchEndOfDay = (date: string, barId: string) =>
  fetchReport<EndOfDay>("/reports/end-of-day", { date, bar_id: barId });
