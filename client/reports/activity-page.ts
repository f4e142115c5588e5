// The Activity page: the activity log, newest first, read a page at a time
// and drawn only where it is in sight, so a year of entries opens as fast
// as a day's. The service's bar and date filters narrow what is read.
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { VirtualGrid } from "../core/virtual-grid";
import type { AuditLogEntry } from "../records/audit-log";
import { renderActivityRow } from "./activity-row";
import { LogReader } from "./log-reader";
import { nextDay } from "./report-dates";
import type { LogQuery } from "./report-api";
import { barFilterOptions, emptyState, errorState } from "./report-markup";

// Entries read per request: a first screen's worth and plenty to scroll.
const ACTIVITY_PAGE_SIZE = 500;
// One entry per grid line: wider than any window, so the grid has one column.
const ROW_SHAPE = { minColumnWidth: 100_000, rowHeight: 72, gap: 0 };

let reader: LogReader | null = null;
let shown: AuditLogEntry[] = [];
let grid: VirtualGrid<AuditLogEntry> | null = null;

const valueOf = (id: string) =>
  (document.getElementById(id) as HTMLInputElement | null)?.value ?? "";
const listBody = () => document.getElementById("activity-list");

function queryOfFilters(): LogQuery {
  const since = valueOf("activity-since");
  const until = valueOf("activity-until");
  return {
    barId: valueOf("activity-bar"),
    since: since || null,
    until: until ? nextDay(until) : null,
  };
}

function drawFooter(): void {
  const footer = document.getElementById("activity-footer");
  if (!footer) return;
  setHtml(
    footer,
    html`<span>${shown.length} ${shown.length === 1 ? "entry" : "entries"} shown</span>
      ${
        reader && !reader.exhausted
          ? html`<button type="button" class="btn btn-small" data-action="more">Load older entries</button>`
          : ""
      }`,
  );
}

// Reads the next page for the reader that is still current.
async function readMore(current: LogReader): Promise<void> {
  const entries = await current.next();
  if (current !== reader) return;
  shown = shown.concat(entries);
  const body = listBody();
  if (!body) return;
  if (shown.length === 0) {
    setHtml(body, emptyState("📋", "No activity recorded yet"));
  } else {
    if (!grid) {
      body.replaceChildren();
      grid = new VirtualGrid(body, ROW_SHAPE, renderActivityRow);
    }
    grid.setItems(shown, true);
  }
  drawFooter();
}

export async function loadActivityLogs(): Promise<void> {
  const body = listBody();
  if (!body) return;
  const current = new LogReader(queryOfFilters(), ACTIVITY_PAGE_SIZE);
  reader = current;
  shown = [];
  grid = null;
  setHtml(
    body,
    html`<div class="report-empty"><span class="spinner"></span>Loading activity logs...</div>`,
  );
  drawFooter();
  try {
    await readMore(current);
  } catch (error) {
    console.error("Loading the activity log failed", error);
    if (current !== reader) return;
    setHtml(body, errorState("Failed to load activity logs"));
  }
}

async function loadOlder(): Promise<void> {
  const current = reader;
  if (!current || current.exhausted) return;
  try {
    await readMore(current);
  } catch (error) {
    console.error("Loading older activity failed", error);
  }
}

export function showActivityPage(): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  setHtml(
    main,
    html`<div class="activity-page">
      <div class="page-header">
        <div>
          <h2>Activity Feed</h2>
          <p class="page-subtitle">Track all system actions and events</p>
        </div>
        <div class="report-filters">
          <select id="activity-bar" aria-label="Bar" data-action="filter">${barFilterOptions()}</select>
          <input type="date" id="activity-since" aria-label="Since" data-action="filter" />
          <span>to</span>
          <input type="date" id="activity-until" aria-label="Until" data-action="filter" />
          <button type="button" class="btn" data-action="refresh">🔄 Refresh</button>
        </div>
      </div>
      <div class="report-card activity-panel">
        <h3>Recent Activity</h3>
        <div id="activity-list" class="activity-list"></div>
        <div id="activity-footer" class="activity-footer"></div>
      </div>
    </div>`,
  );
  const page = main.querySelector<HTMLElement>(".activity-page")!;
  bindActions(page, { refresh: () => void loadActivityLogs(), more: () => void loadOlder() });
  bindActions(page, { filter: () => void loadActivityLogs() }, "change");
  void loadActivityLogs();
}
