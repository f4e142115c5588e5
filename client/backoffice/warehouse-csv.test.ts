import { describe, expect, it } from "vitest";
import type { WarehouseItem } from "../records/catalogue";
import { parseWarehouseCSV, warehouseListCSV, type ImportRow } from "./warehouse-csv";

const HEADER = "Name,Category,Stock,Min Stock,Cost/Unit,Selling Price,Value,Supplier\n";

const stored = (fields: Partial<WarehouseItem>): WarehouseItem => ({
  id: "w1",
  name: "Lager",
  category: "Beer",
  current_stock: 10,
  min_stock_level: 2,
  cost_per_unit: 10,
  selling_price: 0,
  supplier: "Brewers Ltd",
  ...fields,
});

const rowsOf = (text: string) => {
  const parsed = parseWarehouseCSV(text);
  if ("error" in parsed) throw new Error(parsed.error);
  return parsed;
};

const row = (fields: Partial<ImportRow>): ImportRow => ({
  row: 1,
  name: "",
  category: "",
  current_stock: 0,
  min_stock_level: 0,
  cost_per_unit: 0,
  selling_price: 0,
  supplier: "",
  ...fields,
});

describe("warehouse list export", () => {
  it("writes eight columns, the shown selling price and the value with two decimals", () => {
    expect(warehouseListCSV([stored({}), stored({ category: null, supplier: null })])).toBe(
      HEADER + "Lager,Beer,10,2,10,25.00,100.00,Brewers Ltd\nLager,,10,2,10,25.00,100.00,\n",
    );
  });

  it.each([
    ["comma", "Smith, Jones & Co", '"Smith, Jones & Co"'],
    ["quote", 'The "Best" Supplier', '"The ""Best"" Supplier"'],
    ["line break", "Line one\nLine two", '"Line one\nLine two"'],
    ["formula", "=HYPERLINK(1)", "'=HYPERLINK(1)"],
    ["formula with comma", "=SUM(A1,B1)", `"'=SUM(A1,B1)"`],
  ])("quotes or guards a supplier with a %s", (_case, supplier, written) => {
    expect(warehouseListCSV([stored({ supplier })]).split("100.00,")[1]).toBe(`${written}\n`);
  });
});

describe("warehouse list round trip", () => {
  it.each([
    ["commas", "Smith, Jones & Co"],
    ["quotes", 'The "Best" Supplier'],
    ["line breaks", "Line one\r\nLine two"],
    ["formula-looking text", "+254 700 000"],
    ["a leading minus", "-dash supplier"],
    ["a plain apostrophe", "'quoted"],
  ])("an export with %s reads back as it was written", (_case, text) => {
    const item = stored({ name: text, category: text, supplier: text, current_stock: 2.5 });
    expect(rowsOf(warehouseListCSV([item])).rows).toEqual([
      row({
        name: text,
        category: text,
        supplier: text,
        current_stock: 2.5,
        min_stock_level: 2,
        cost_per_unit: 10,
        selling_price: 25,
      }),
    ]);
  });
});

describe("warehouse import reading", () => {
  it.each([
    [
      "header by name with an extra column",
      `Supplier,Value,Name,Stock\nAcme,99.00,Gin,4\n`,
      row({ name: "Gin", supplier: "Acme", current_stock: 4 }),
    ],
    [
      "header words in any case",
      `NAME,current stock,COST PER UNIT\nGin,4,1.5\n`,
      row({ name: "Gin", current_stock: 4, cost_per_unit: 1.5 }),
    ],
    [
      "positional rule without a known header",
      `Item Name,Type\nGin,Spirits\n`,
      row({ name: "Gin", category: "Spirits" }),
    ],
    [
      "a three-cell line",
      `Item Name,Type\nGin,Spirits,12\n`,
      row({ name: "Gin", category: "Spirits", current_stock: 12 }),
    ],
    [
      "cells beyond the seventh ignored",
      `Item Name\nGin,,1,2,3,4,Acme,extra\n`,
      row({
        name: "Gin",
        current_stock: 1,
        min_stock_level: 2,
        cost_per_unit: 3,
        selling_price: 4,
        supplier: "Acme",
      }),
    ],
    [
      "a quoted supplier with a comma",
      `Name,Supplier\nGin,"Smith, Jones"\n`,
      row({ name: "Gin", supplier: "Smith, Jones" }),
    ],
    [
      "cells trimmed and CRLF lines",
      `Name,Category\r\n  Gin  , Spirits \r\n`,
      row({ name: "Gin", category: "Spirits" }),
    ],
  ])("%s", (_case, text, expected) => {
    expect(rowsOf(text)).toEqual({ rows: [expected], refused: [] });
  });

  it("skips lines without a name and blank lines", () => {
    const parsed = rowsOf(`Name,Category\n,Beer\n\n   \nGin,Spirits\n`);
    expect(parsed.rows.map((item) => [item.row, item.name])).toEqual([[2, "Gin"]]);
  });

  it.each([
    ["Name\n", "CSV must have header and data rows"],
    ["", "CSV must have header and data rows"],
    ["Item,Stock\nGin,2\n", "CSV must have a Name column"],
  ])("refuses the file %j", (text, error) => {
    expect(parseWarehouseCSV(text)).toEqual({ error });
  });

  it("refuses bad rows with their reason and keeps the others", () => {
    const parsed = rowsOf(`Name,Stock,Cost/Unit\nGin,-2,1\nRum,3,abc\nVodka,1,1\ngin,5,1\n`);
    expect(parsed.rows.map((item) => item.name)).toEqual(["Vodka", "gin"]);
    expect(parsed.refused).toEqual([
      { row: 1, name: "Gin", reason: "Stock must be a number of 0 or more" },
      { row: 2, name: "Rum", reason: "Cost/Unit must be a number of 0 or more" },
    ]);
    const repeated = rowsOf(`Name\nGin\ngin\n`).refused;
    expect(repeated).toEqual([{ row: 2, name: "gin", reason: "Same name as row 1" }]);
  });
});
