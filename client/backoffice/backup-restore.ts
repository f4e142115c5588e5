// The restore's requests and their outcome. Deletions of what the till
// holds come first, then the file's records are created (warehouse items
// before the drinks stocked from them) and its settings written, one request at a time in that order. A refused request is
// counted and the next one sent; a service that can no longer be reached
// stops the restore at once, so that nothing is sent into the void.
import type { RequestOptions } from "../core/service-client";
import { isUnreachable, RequestError, failureText } from "../core/request-error";
import { isSavedSetting, type BackupFile, type BackupRecord } from "./backup-file";

export interface RestoreStep {
  deletes: boolean;
  // What the record is, for the list of refusals ("drink Lager").
  label: string;
  path: string;
  options: RequestOptions;
}

export interface HeldRecords {
  drinks: readonly BackupRecord[];
  customers: readonly BackupRecord[];
  warehouse: readonly BackupRecord[];
  // Tab list elements, each holding its tab under `tab`.
  tabs: readonly BackupRecord[];
}

export interface RestoreOutcome {
  deleted: number;
  created: number;
  refused: Array<{ label: string; reason: string }>;
  // The service went away before every request was sent.
  interrupted: boolean;
}

const nameOf = (record: BackupRecord) => String(record.name ?? record.id ?? "");
const tabOf = (entry: BackupRecord) => (entry.tab ?? {}) as BackupRecord;
const tabLabel = (entry: BackupRecord) =>
  `tab ${String(entry.customer_name ?? tabOf(entry).id ?? "")}`;

const deletion = (label: string, path: string): RestoreStep => ({
  deletes: true,
  label,
  path,
  options: { method: "DELETE" },
});

const creation = (label: string, path: string, body: unknown, method = "POST"): RestoreStep => ({
  deletes: false,
  label,
  path,
  options: { method, body: JSON.stringify(body) },
});

// The service links a drink only to a warehouse item the business holds, so
// the items are created first and a link to an item the file lacks is dropped
// (the drink is restored without it rather than refused).
function withKnownWarehouseItem(drink: BackupRecord, itemIds: ReadonlySet<unknown>): BackupRecord {
  if (drink.warehouse_id == null || itemIds.has(drink.warehouse_id)) return drink;
  const { warehouse_id: _dangling, ...rest } = drink;
  return rest;
}

export function restoreSteps(held: HeldRecords, backup: BackupFile): RestoreStep[] {
  const id = (record: BackupRecord) => encodeURIComponent(String(record.id));
  const itemIds = new Set(backup.warehouse.map((w) => w.id));
  return [
    ...held.drinks.map((d) => deletion(`drink ${nameOf(d)}`, `/drinks/${id(d)}`)),
    ...held.customers.map((c) => deletion(`customer ${nameOf(c)}`, `/customers/${id(c)}`)),
    ...held.warehouse.map((w) => deletion(`warehouse item ${nameOf(w)}`, `/warehouse/${id(w)}`)),
    ...held.tabs.map((t) => deletion(tabLabel(t), `/tabs/${id(tabOf(t))}`)),
    ...backup.warehouse.map((w) => creation(`warehouse item ${nameOf(w)}`, "/warehouse", w)),
    ...backup.drinks.map((d) =>
      creation(`drink ${nameOf(d)}`, "/drinks", withKnownWarehouseItem(d, itemIds)),
    ),
    ...backup.customers.map((c) => creation(`customer ${nameOf(c)}`, "/customers", c)),
    ...backup.tabs.map((t) => creation(tabLabel(t), "/tabs", t)),
    ...backup.settings
      .filter(isSavedSetting)
      .map((s) =>
        creation(
          `setting ${s.key}`,
          `/settings/${encodeURIComponent(s.key)}`,
          { value: s.value },
          "PUT",
        ),
      ),
  ];
}

export type Send = (path: string, options: RequestOptions) => Promise<unknown>;

export async function runRestore(
  steps: readonly RestoreStep[],
  send: Send,
  onProgress: (done: number) => void = () => {},
): Promise<RestoreOutcome> {
  const outcome: RestoreOutcome = { deleted: 0, created: 0, refused: [], interrupted: false };
  for (const [index, step] of steps.entries()) {
    try {
      await send(step.path, step.options);
      if (step.deletes) outcome.deleted += 1;
      else outcome.created += 1;
    } catch (error) {
      const sessionOver = error instanceof RequestError && error.kind === "session-ended";
      if (isUnreachable(error) || sessionOver) {
        outcome.interrupted = true;
        break;
      }
      outcome.refused.push({ label: step.label, reason: failureText(error) });
    }
    onProgress(index + 1);
  }
  return outcome;
}

// How many refusals the status line names.
const NAMED_REFUSALS = 3;

export function describeOutcome(outcome: RestoreOutcome): string {
  const counts = `Deleted ${outcome.deleted}, created ${outcome.created}, refused ${outcome.refused.length}`;
  const named = outcome.refused
    .slice(0, NAMED_REFUSALS)
    .map((refusal) => `${refusal.label} (${refusal.reason})`)
    .join("; ");
  const more = outcome.refused.length > NAMED_REFUSALS ? "; ..." : "";
  return named ? `${counts}: ${named}${more}` : counts;
}
