import { describe, expect, it } from "vitest";
import { RequestError } from "../core/request-error";
import type { ImportRow } from "./warehouse-csv";
import { importWarehouseRows, type EntryResult } from "./warehouse-import-run";

const row = (index: number, name: string): ImportRow => ({
  row: index,
  name,
  category: "",
  current_stock: index,
  min_stock_level: 0,
  cost_per_unit: 0,
  selling_price: 0,
  supplier: "",
});

const refused = (status: number, message: string) =>
  new RequestError(`HTTP ${status}`, "refused", status, { message });
const lost = () => new RequestError("Network error", "unreachable");

type Entry = ImportRow & { id: string; unit?: string | null; icon: string };

// A store room as the service keeps it: an entry naming a held id updates
// it, any other creates one; a name that is too long is refused alone.
function storeRoom(held: string[] = []) {
  const ids = new Set(held);
  const requests: { entries: Entry[]; key: string }[] = [];
  const send = async (entries: object[], key: string) => {
    requests.push({ entries: entries as Entry[], key });
    const results: EntryResult[] = (entries as Entry[]).map((entry) => {
      if (entry.name === "Too long")
        return { status: "refused", message: "Field name is too long" };
      if (ids.has(entry.id)) return { status: "updated" };
      ids.add(entry.id);
      return { status: "created" };
    });
    return { results };
  };
  return { send, requests };
}

describe("warehouse import sending", () => {
  it("creates new names, updates known ones (keeping unit and icon) and reports refusals", async () => {
    const { send, requests } = storeRoom(["lager-id"]);
    const outcome = await importWarehouseRows(
      [row(1, "Gin"), row(2, "LAGER"), row(3, "Too long"), row(4, "Rum"), row(5, "gin")],
      [{ id: "lager-id", name: "Lager", unit: "cases", icon: "🍺" }],
      send,
      2,
    );
    expect(outcome).toEqual({
      created: 2,
      updated: 2,
      refused: [{ row: 3, name: "Too long", reason: "Field name is too long" }],
    });
    const entries = requests.flatMap((request) => request.entries);
    expect(requests.map((request) => request.entries.length)).toEqual([2, 2, 1]);
    expect(entries[1]).toMatchObject({ id: "lager-id", name: "LAGER", unit: "cases", icon: "🍺" });
    expect(entries[0]).toMatchObject({ name: "Gin", icon: "📦" });
    expect(entries[4].id).toBe(entries[0].id); // a repeated name updates the item just made
    // New ids sort in file order, so one request's items list as in the file.
    const newIds = [entries[0].id, entries[2].id, entries[3].id];
    expect([...newIds].sort()).toEqual(newIds);
  });

  it("sends a chunk again under the same key when its answer was lost", async () => {
    const { send, requests } = storeRoom();
    let calls = 0;
    const outcome = await importWarehouseRows([row(1, "Gin")], [], async (entries, key) => {
      calls += 1;
      const answer = await send(entries, key);
      if (calls === 1) throw lost();
      return answer;
    });
    expect(requests).toHaveLength(2);
    expect(requests[1].key).toBe(requests[0].key);
    expect(requests[1].entries).toEqual(requests[0].entries);
    expect(outcome.refused).toEqual([]);
  });

  it.each([
    ["stays unreachable", lost(), "Network error"],
    [
      "refuses the whole chunk",
      refused(403, "The role server may not do this"),
      "The role server may not do this",
    ],
  ])(
    "refuses every row of a chunk the service %s, and still sends the next",
    async (_, error, reason) => {
      const { send } = storeRoom();
      const outcome = await importWarehouseRows(
        [row(1, "Gin"), row(2, "Rum"), row(3, "Vodka")],
        [],
        async (entries, key) => {
          if (entries.length === 2) throw error;
          return send(entries, key);
        },
        2,
      );
      expect(outcome.created).toBe(1);
      expect(outcome.refused).toEqual([
        { row: 1, name: "Gin", reason },
        { row: 2, name: "Rum", reason },
      ]);
    },
    10_000,
  );

  it("refuses the rows of an answer that does not account for each of them", async () => {
    const outcome = await importWarehouseRows([row(1, "Gin")], [], async () => ({ results: [] }));
    expect(outcome.refused[0].reason).toMatch(/unexpected reply/);
  });
});
