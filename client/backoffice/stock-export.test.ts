import { describe, expect, it } from "vitest";

import { csvText, parseCSV } from "../core/csv";
import type { Drink } from "../records/catalogue";
import { stockListCSV } from "./stock-export";

const drink = (fields: Partial<Drink>): Drink => ({ id: "d", ...fields });

describe("stockListCSV", () => {
  it("writes the header, then one line per drink with absent fields as empty or 0", () => {
    expect(
      stockListCSV([drink({ name: "Lager", category: "Beer", stock: 12, price: 4.5 }), drink({})]),
    ).toBe("Name,Category,Stock,Price\nLager,Beer,12,4.5\n,,0,0\n");
  });

  it.each([
    ["a comma", "Gin, large", '"Gin, large"'],
    ["a quote", 'The "house" red', '"The ""house"" red"'],
    ["a line break", "Cider\nDry", '"Cider\nDry"'],
    ["a formula", "=HYPERLINK(1)", "'=HYPERLINK(1)"],
    ["a formula with a comma", "=SUM(A1,B1)", `"'=SUM(A1,B1)"`],
    ["a plus sign", "+1 Shot", "'+1 Shot"],
  ])("keeps a name holding %s one field", (_, name, written) => {
    const text = stockListCSV([drink({ name, category: "Mixed, misc", stock: 3, price: 2 })]);
    expect(text).toBe(`Name,Category,Stock,Price\n${written},"Mixed, misc",3,2\n`);
    const [, row] = parseCSV(text);
    expect([csvText(row[0]), ...row.slice(1)]).toEqual([name, "Mixed, misc", "3", "2"]);
  });
});
