// Sends the rows of an import file: a row whose name matches an item
// already in the store room (or an earlier row of the file) updates it, any
// other creates one. Rows go in chunks, each one request and one
// transaction on the service; each row ends created, updated or refused
// with its reason, none is dropped or applied twice.
import { isUnreachable, RequestError } from "../core/request-error";
import type { WarehouseItem } from "../records/catalogue";
import type { ImportRow, RefusedRow } from "./warehouse-csv";

export interface EntryResult {
  status: "created" | "updated" | "refused";
  message?: string;
}

export type ImportSender = (
  entries: object[],
  idempotencyKey: string,
) => Promise<{ results?: EntryResult[] } | unknown>;

export interface ImportOutcome {
  created: number;
  updated: number;
  refused: RefusedRow[];
}

// Well inside the service's limit of 1,000 entries and its body size.
export const IMPORT_CHUNK_ROWS = 500;
const ATTEMPTS = 3;
const RETRY_PAUSE_MS = 500;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function rowFields(row: ImportRow) {
  const { row: _line, ...fields } = row;
  return fields;
}

function reasonOf(error: unknown): string {
  if (error instanceof RequestError) return error.serviceMessage ?? error.message;
  return error instanceof Error ? error.message : String(error);
}

interface Known {
  id: string;
  unit: unknown;
  icon: unknown;
}

// The entries to send, in file order. A new item's id shares one prefix
// per import and ends in its row number, so that items created in one
// request (one creation time) list in the order of the file. An update
// keeps the item's own unit and icon; the file gives everything else.
function entriesOf(rows: readonly ImportRow[], items: readonly WarehouseItem[]): object[] {
  const byName = new Map<string, Known>(
    items.map((item) => [
      String(item.name ?? "").toLowerCase(),
      { id: item.id, unit: item.unit ?? null, icon: item.icon || "📦" },
    ]),
  );
  const prefix = crypto.randomUUID();
  return rows.map((row) => {
    const name = row.name.toLowerCase();
    const known = byName.get(name);
    if (known) return { ...rowFields(row), id: known.id, unit: known.unit, icon: known.icon };
    const id = `${prefix}-${String(row.row).padStart(6, "0")}`;
    byName.set(name, { id, unit: null, icon: "📦" });
    return { ...rowFields(row), id, icon: "📦" };
  });
}

// One chunk, sent again under the same key while the service cannot be
// reached: the service applies a key once, so a chunk whose answer was lost
// is answered from the first attempt.
async function sendChunk(entries: object[], send: ImportSender): Promise<EntryResult[]> {
  const key = crypto.randomUUID();
  for (let attempt = 1; ; attempt += 1) {
    try {
      const answer = (await send(entries, key)) as { results?: EntryResult[] } | null;
      const results = answer?.results;
      if (!Array.isArray(results) || results.length !== entries.length) {
        throw new Error("The service answered the import with an unexpected reply");
      }
      return results;
    } catch (error) {
      if (!isUnreachable(error) || attempt === ATTEMPTS) throw error;
      await pause(RETRY_PAUSE_MS * attempt);
    }
  }
}

export async function importWarehouseRows(
  rows: readonly ImportRow[],
  items: readonly WarehouseItem[],
  send: ImportSender,
  chunkRows = IMPORT_CHUNK_ROWS,
): Promise<ImportOutcome> {
  const entries = entriesOf(rows, items);
  const outcome: ImportOutcome = { created: 0, updated: 0, refused: [] };
  for (let start = 0; start < rows.length; start += chunkRows) {
    const chunk = rows.slice(start, start + chunkRows);
    let results: EntryResult[];
    try {
      results = await sendChunk(entries.slice(start, start + chunkRows), send);
    } catch (error) {
      const reason = reasonOf(error);
      results = chunk.map(() => ({ status: "refused", message: reason }));
    }
    results.forEach((result, index) => {
      if (result.status === "created" || result.status === "updated") outcome[result.status] += 1;
      else {
        const { row, name } = chunk[index];
        outcome.refused.push({ row, name, reason: result.message ?? "Refused by the service" });
      }
    });
  }
  return outcome;
}
