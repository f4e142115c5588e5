// Sends the rows of an import file: a row whose name matches an item
// already in the store room updates it, any other creates one. A few
// requests are in flight at once; each row ends created, updated or
// refused with its reason, none is dropped or sent twice.
import { isUnreachable, RequestError } from "../core/request-error";
import type { WarehouseItem } from "../records/catalogue";
import type { ImportRow, RefusedRow } from "./warehouse-csv";

export interface ImportSenders {
  create: (body: object) => Promise<unknown>;
  update: (id: string, body: object) => Promise<unknown>;
}

export interface ImportOutcome {
  created: number;
  updated: number;
  refused: RefusedRow[];
}

// Chromium opens six connections to one host; more would only queue.
export const IMPORT_PARALLELISM = 6;
const ATTEMPTS = 3;
const RETRY_PAUSE_MS = 500;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function rowFields(row: ImportRow) {
  const { row: _line, ...fields } = row;
  return fields;
}

// The item's own unit and icon stay; the file gives everything else.
function updateBody(row: ImportRow, item: WarehouseItem) {
  return { ...rowFields(row), unit: item.unit ?? null, icon: item.icon || "📦" };
}

function reasonOf(error: unknown): string {
  if (error instanceof RequestError) return error.serviceMessage ?? error.message;
  return error instanceof Error ? error.message : String(error);
}

// A create carries an id made here, so that one sent again after its
// answer was lost is recognised by the service (409 on that id) instead of
// making a second item.
async function sendRow(
  row: ImportRow,
  existing: WarehouseItem | undefined,
  senders: ImportSenders,
): Promise<"created" | "updated"> {
  const id = crypto.randomUUID();
  for (let attempt = 1; ; attempt += 1) {
    try {
      if (existing) {
        await senders.update(existing.id, updateBody(row, existing));
        return "updated";
      }
      await senders.create({ id, ...rowFields(row), icon: "📦" });
      return "created";
    } catch (error) {
      const answerLost = attempt > 1 && error instanceof RequestError && error.status === 409;
      if (answerLost && !existing) return "created";
      if (!isUnreachable(error) || attempt === ATTEMPTS) throw error;
      await pause(RETRY_PAUSE_MS * attempt);
    }
  }
}

export async function importWarehouseRows(
  rows: readonly ImportRow[],
  items: readonly WarehouseItem[],
  senders: ImportSenders,
  parallelism = IMPORT_PARALLELISM,
): Promise<ImportOutcome> {
  const byName = new Map(items.map((item) => [String(item.name ?? "").toLowerCase(), item]));
  const outcome: ImportOutcome = { created: 0, updated: 0, refused: [] };
  let next = 0;
  const worker = async () => {
    while (next < rows.length) {
      const row = rows[next++];
      try {
        outcome[await sendRow(row, byName.get(row.name.toLowerCase()), senders)] += 1;
      } catch (error) {
        outcome.refused.push({ row: row.row, name: row.name, reason: reasonOf(error) });
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(parallelism, rows.length) }, worker));
  outcome.refused.sort((a, b) => a.row - b.row);
  return outcome;
}
