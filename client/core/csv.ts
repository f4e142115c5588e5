// CSV files the screens export and import. Fields holding a comma, a double
// quote or a line break are quoted (RFC 4180, inner quotes doubled); every
// other field is written as it is. A field a spreadsheet would run as a
// formula (starting with =, +, -, @, or a tab or carriage return) gets a
// leading apostrophe, so that it is shown as text. Numbers are written as
// numbers: a negative amount is not a formula.

const NEEDS_QUOTES = /[",\r\n]/;
const FORMULA_START = /^[=+\-@\t\r]/;

export function csvField(value: unknown): string {
  if (value === null || value === undefined) return "";
  if (typeof value === "number") return String(value);
  let text = String(value);
  if (FORMULA_START.test(text)) text = `'${text}`;
  return NEEDS_QUOTES.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// The text of a field read back: the apostrophe `csvField` put before a
// formula-looking text is taken off again.
export function csvText(field: string): string {
  return field.startsWith("'") && FORMULA_START.test(field.slice(1)) ? field.slice(1) : field;
}

// Lines joined by line feeds, each ended by one.
export function toCSV(rows: readonly (readonly unknown[])[]): string {
  return rows.map((row) => row.map(csvField).join(",") + "\n").join("");
}

// The records of a CSV text (RFC 4180: quoted fields may hold commas,
// doubled quotes and line breaks; lines may end in CRLF). Blank lines are
// left out.
export function parseCSV(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = "";
  let quoted = false;
  let index = 0;
  const endRow = () => {
    row.push(field);
    if (row.length > 1 || row[0] !== "") rows.push(row);
    row = [];
    field = "";
  };
  while (index < text.length) {
    const char = text[index];
    if (quoted) {
      if (char === '"' && text[index + 1] === '"') {
        field += '"';
        index += 1;
      } else if (char === '"') {
        quoted = false;
      } else {
        field += char;
      }
    } else if (char === '"' && field === "") {
      quoted = true;
    } else if (char === ",") {
      row.push(field);
      field = "";
    } else if (char === "\n" || char === "\r") {
      if (char === "\r" && text[index + 1] === "\n") index += 1;
      endRow();
    } else {
      field += char;
    }
    index += 1;
  }
  if (field !== "" || row.length > 0) endRow();
  return rows;
}

// Saves `text` as a downloaded file of the media type `type`.
export function downloadText(text: string, fileName: string, type: string): void {
  const blob = new Blob([text], { type });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// Saves `text` as a downloaded file named `fileName` ("export.csv" when
// none is given).
export function downloadCSV(text: string, fileName = "export.csv"): void {
  downloadText(text, fileName || "export.csv", "text/csv;charset=utf-8;");
}
