// The warehouse list as CSV: the export, and the reading of a file to
// import. Fields are quoted only where they must be (RFC 4180), and a file
// read back gives the same texts and figures it was written from.
import { csvText, parseCSV, toCSV } from "../core/csv";
import type { WarehouseItem } from "../records/catalogue";
import { centsText, itemValueCents, shownSellingPriceCents } from "./warehouse-figures";

export const EXPORT_HEADER = [
  "Name",
  "Category",
  "Stock",
  "Min Stock",
  "Cost/Unit",
  "Selling Price",
  "Value",
  "Supplier",
];

const plainNumber = (value: unknown) => Number(value ?? 0) || 0;

export function warehouseListCSV(items: readonly WarehouseItem[]): string {
  return toCSV([
    EXPORT_HEADER,
    ...items.map((item) => [
      item.name ?? "",
      item.category ?? "",
      plainNumber(item.current_stock),
      plainNumber(item.min_stock_level),
      plainNumber(item.cost_per_unit),
      centsText(shownSellingPriceCents(item)),
      centsText(itemValueCents(item)),
      item.supplier ?? "",
    ]),
  ]);
}

// One item of an import file, as the service's create body wants it.
export interface ImportRow {
  row: number; // 1 for the first line after the header
  name: string;
  category: string;
  current_stock: number;
  min_stock_level: number;
  cost_per_unit: number;
  selling_price: number;
  supplier: string;
}

export interface RefusedRow {
  row: number;
  name: string;
  reason: string;
}

export type ParsedImport = { error: string } | { rows: ImportRow[]; refused: RefusedRow[] };

type Field = Exclude<keyof ImportRow, "row">;
const NUMBER_FIELDS = [
  "current_stock",
  "min_stock_level",
  "cost_per_unit",
  "selling_price",
] as const;
type NumberField = (typeof NUMBER_FIELDS)[number];
const NUMBER_LABELS: Record<NumberField, string> = {
  current_stock: "Stock",
  min_stock_level: "Min Stock",
  cost_per_unit: "Cost/Unit",
  selling_price: "Selling Price",
};

// Without a "Name" header cell the columns are taken by position.
const BY_POSITION: readonly Field[] = [
  "name",
  "category",
  "current_stock",
  "min_stock_level",
  "cost_per_unit",
  "selling_price",
  "supplier",
];

const HEADER_NAMES: Record<string, Field> = {
  name: "name",
  category: "category",
  stock: "current_stock",
  "current stock": "current_stock",
  "min stock": "min_stock_level",
  "min stock level": "min_stock_level",
  "cost/unit": "cost_per_unit",
  "cost per unit": "cost_per_unit",
  "selling price": "selling_price",
  "selling price per unit": "selling_price",
  supplier: "supplier",
};

const normalised = (cell: string) => cell.trim().toLowerCase().replace(/\s+/g, " ");

// The field each column fills (null for a column not read).
function columnFields(header: string[]): readonly (Field | null)[] {
  const names = header.map(normalised);
  if (!names.includes("name")) return BY_POSITION;
  return names.map((name) => HEADER_NAMES[name] ?? null);
}

// Empty reads as 0; anything else must be a number of 0 or more.
function readNumber(cell: string | undefined): number | null {
  if (cell === undefined || cell === "") return 0;
  const value = Number(cell);
  return Number.isFinite(value) && value >= 0 ? value : null;
}

function readRow(
  cells: string[],
  fields: readonly (Field | null)[],
  row: number,
): ImportRow | RefusedRow {
  const text: Partial<Record<Field, string>> = {};
  fields.forEach((field, index) => {
    if (field && text[field] === undefined) text[field] = csvText((cells[index] ?? "").trim());
  });
  const item: ImportRow = {
    row,
    name: text.name ?? "",
    category: text.category ?? "",
    supplier: text.supplier ?? "",
    current_stock: 0,
    min_stock_level: 0,
    cost_per_unit: 0,
    selling_price: 0,
  };
  for (const field of NUMBER_FIELDS) {
    const value = readNumber(text[field]);
    if (value === null) {
      return {
        row,
        name: item.name,
        reason: `${NUMBER_LABELS[field]} must be a number of 0 or more`,
      };
    }
    item[field] = value;
  }
  return item;
}

// Reads an import file: the items to send, and the rows refused before
// sending, each with its reason. A row without a name is skipped; a name
// already given by an earlier row is refused, so that one file never makes
// two items of one name.
export function parseWarehouseCSV(text: string): ParsedImport {
  const records = parseCSV(text).filter((cells) => cells.some((cell) => cell.trim() !== ""));
  if (records.length < 2) return { error: "CSV must have header and data rows" };
  const [header, ...data] = records;
  if (!header.join(",").toLowerCase().includes("name")) {
    return { error: "CSV must have a Name column" };
  }
  const fields = columnFields(header);
  const rows: ImportRow[] = [];
  const refused: RefusedRow[] = [];
  const firstRowOfName = new Map<string, number>();
  data.forEach((cells, index) => {
    const read = readRow(cells, fields, index + 1);
    if (read.name === "") return;
    if (!("current_stock" in read)) return void refused.push(read);
    const key = read.name.toLowerCase();
    const earlier = firstRowOfName.get(key);
    if (earlier !== undefined) {
      refused.push({ row: read.row, name: read.name, reason: `Same name as row ${earlier}` });
      return;
    }
    firstRowOfName.set(key, read.row);
    rows.push(read);
  });
  return { rows, refused };
}
