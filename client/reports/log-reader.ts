// Reads the activity log newest first, one page after another. Each next
// page ends just after the oldest time already read, so entries stored in
// that same millisecond come again and are skipped by id: none is lost
// between pages and none is counted twice.
import type { AuditLogEntry } from "../records/audit-log";
import { fetchAuditLogs, type LogQuery } from "./report-api";

// The most the service answers in one request.
const LARGEST_LOG_PAGE = 5000;

type PageFetch = (query: LogQuery) => Promise<AuditLogEntry[]>;

function justAfter(time: string): string | null {
  const moment = Date.parse(time);
  return Number.isNaN(moment) ? null : new Date(moment + 1).toISOString();
}

export class LogReader {
  private readonly seen = new Set<string>();
  private until: string | null;
  exhausted = false;

  constructor(
    private readonly query: LogQuery,
    private readonly pageSize: number,
    private readonly fetchPage: PageFetch = fetchAuditLogs,
  ) {
    this.until = query.until ?? null;
  }

  // The next older entries; none once the log is read to its start.
  async next(): Promise<AuditLogEntry[]> {
    if (this.exhausted) return [];
    const page = await this.fetchPage({ ...this.query, until: this.until, limit: this.pageSize });
    const fresh = page.filter((entry) => !entry.id || !this.seen.has(entry.id));
    for (const entry of fresh) if (entry.id) this.seen.add(entry.id);
    const oldest = page.at(-1)?.created_at;
    let nextUntil = oldest ? justAfter(oldest) : null;
    // A page that ends in the millisecond it started from moves on past it:
    // only a millisecond holding more entries than a page loses any.
    if (nextUntil !== null && nextUntil === this.until) nextUntil = oldest!;
    if (page.length < this.pageSize || fresh.length === 0 || nextUntil === null) {
      this.exhausted = true;
    } else {
      this.until = nextUntil;
    }
    return fresh;
  }
}

export interface LogRead {
  entries: AuditLogEntry[];
  // False when the reading stopped at `most` entries with more left.
  complete: boolean;
}

// Every entry the query names, up to `most`.
export async function readLog(
  query: LogQuery,
  most: number,
  fetchPage: PageFetch = fetchAuditLogs,
): Promise<LogRead> {
  const reader = new LogReader(query, Math.min(LARGEST_LOG_PAGE, most), fetchPage);
  const entries: AuditLogEntry[] = [];
  while (!reader.exhausted && entries.length < most) entries.push(...(await reader.next()));
  return { entries: entries.slice(0, most), complete: reader.exhausted && entries.length <= most };
}
