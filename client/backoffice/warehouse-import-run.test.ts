import { describe, expect, it } from "vitest";
import { RequestError } from "../core/request-error";
import type { ImportRow } from "./warehouse-csv";
import { importWarehouseRows } from "./warehouse-import-run";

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

describe("warehouse import sending", () => {
  it("creates new names, updates known ones (keeping unit and icon) and reports refusals", async () => {
    const created: object[] = [];
    const updated: [string, object][] = [];
    const outcome = await importWarehouseRows(
      [row(1, "Gin"), row(2, "LAGER"), row(3, "Too long"), row(4, "Rum")],
      [{ id: "lager-id", name: "Lager", unit: "cases", icon: "🍺" }],
      {
        create: async (body) => {
          if ((body as ImportRow).name === "Too long") throw refused(400, "Field name is too long");
          created.push(body);
        },
        update: async (id, body) => void updated.push([id, body]),
      },
      2,
    );
    expect(outcome).toEqual({
      created: 2,
      updated: 1,
      refused: [{ row: 3, name: "Too long", reason: "Field name is too long" }],
    });
    expect(created.map((body) => (body as ImportRow).name).sort()).toEqual(["Gin", "Rum"]);
    expect(created[0]).toMatchObject({ icon: "📦", id: expect.any(String) });
    expect(updated).toEqual([
      [
        "lager-id",
        expect.objectContaining({ name: "LAGER", unit: "cases", icon: "🍺", current_stock: 2 }),
      ],
    ]);
  });

  it("sends a create again with the same id when its answer was lost, and never twice", async () => {
    const seen = new Map<string, number>();
    const outcome = await importWarehouseRows([row(1, "Gin")], [], {
      create: async (body) => {
        const id = (body as { id: string }).id;
        seen.set(id, (seen.get(id) ?? 0) + 1);
        // The first attempt reached the service but its answer was lost;
        // the second finds the item already made under that id.
        if (seen.get(id) === 1) throw lost();
        throw refused(409, `A warehouse item with the id ${id} already exists`);
      },
      update: async () => undefined,
    });
    expect(outcome).toEqual({ created: 1, updated: 0, refused: [] });
    expect([...seen.values()]).toEqual([2]);
  });

  it("counts a row refused when the service stays unreachable", async () => {
    const outcome = await importWarehouseRows([row(1, "Gin")], [], {
      create: async () => {
        throw lost();
      },
      update: async () => undefined,
    });
    expect(outcome.refused).toEqual([{ row: 1, name: "Gin", reason: "Network error" }]);
  }, 10_000);
});
