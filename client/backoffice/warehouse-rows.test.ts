import { describe, expect, it } from "vitest";
import { renderHistory, renderItemRow } from "./warehouse-rows";

const cells = (markup: string) => {
  const holder = document.createElement("div");
  holder.innerHTML = markup;
  return [...holder.querySelectorAll("td, .warehouse-cell")].map((cell) =>
    cell.textContent!.trim(),
  );
};

describe("warehouse rows", () => {
  it("shows an item's figures, dashes and status, with its text escaped", () => {
    const row = renderItemRow(
      {
        id: "w1",
        name: "<b>Gin</b>",
        icon: "🌿",
        current_stock: 3,
        min_stock_level: 3,
        cost_per_unit: 10,
      },
      false,
    );
    expect(row.text).not.toContain("<b>");
    expect(cells(row.text)).toEqual([
      "🌿 <b>Gin</b>",
      "-",
      "units",
      "3",
      "3",
      "$10.00",
      "$25.00",
      "$30.00",
      "-",
      "Low Stock",
    ]);
    expect(cells(renderItemRow({ id: "w2", name: "X" }, true).text)).toHaveLength(11);
  });

  it.each([
    ["restock", "📥 Restock"],
    ["transfer_to_bar", "📤 To Bar"],
    ["adjustment", "🔄 Adj"],
    ["anything else", "🔄 Adj"],
  ])("labels a %s movement %s", (type, label) => {
    expect(cells(renderHistory([{ transfer_type: type, quantity: 2 }]).text)[2]).toBe(label);
  });

  it.each([
    [{ created_by_name: "Ann", created_by: "u1" }, "Ann"],
    [{ created_by: "u1" }, "u1"],
    [{}, "-"],
  ])("names who moved stock from %o", (fields, by) => {
    const [date, item, , , shownBy, notes] = cells(renderHistory([fields]).text);
    expect([date, item, shownBy, notes]).toEqual(["-", "-", by, "-"]);
  });

  it("says when there is no history", () => {
    expect(renderHistory([]).text).toContain("No transfer history yet");
  });
});
