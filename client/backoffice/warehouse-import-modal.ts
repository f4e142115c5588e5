// The "📤 Import Warehouse Items" modal: choose a file, see how many items
// it holds and which rows it refuses, send it, and read what became of
// every row.
import { importWarehouseItems } from "../core/api";
import { html, setHtml, type SafeHtml } from "../core/html";
import { warehouseItems } from "../core/list-state";
import { showToast } from "../core/toast";
import { closeBuiltModal, openBuiltModal } from "./built-modal";
import { parseWarehouseCSV, type ParsedImport, type RefusedRow } from "./warehouse-csv";
import { importWarehouseRows, type ImportOutcome } from "./warehouse-import-run";
import { loadWarehouse } from "./warehouse-load";

const MODAL_ID = "import-warehouse-modal";
// Refused rows named in the modal; the count says how many there were.
const REFUSALS_LISTED = 5;
let chosenFile: File | null = null;
let importing = false;

const element = (id: string) => document.getElementById(id);

function body(): SafeHtml {
  return html`<p>
      Upload a CSV file with columns: Name, Category, Stock, Min Stock, Cost/Unit, Selling Price,
      Supplier
    </p>
    <label class="csv-drop" for="warehouse-csv-input">
      <span class="csv-drop-icon">📄</span>
      <span>Click to select CSV file</span>
      <input id="warehouse-csv-input" type="file" accept=".csv" hidden />
    </label>
    <p class="muted" id="warehouse-csv-name"></p>
    <h4 id="warehouse-csv-preview" hidden>Preview (<span id="warehouse-csv-count">0</span> items)</h4>
    <p class="form-error" id="warehouse-csv-error" role="alert"></p>
    <div id="warehouse-csv-result"></div>`;
}

export function showImportWarehouseModal(): void {
  chosenFile = null;
  const layer = openBuiltModal({
    id: MODAL_ID,
    title: "📤 Import Warehouse Items",
    body: body(),
    footer: html`<button type="button" class="btn" data-action="close">Cancel</button>
      <button type="button" class="btn btn-primary" id="warehouse-import-btn" data-action="import" disabled>
        Import Items
      </button>`,
    actions: { close: closeImportWarehouseModal, import: () => void importWarehouseCSV() },
  });
  layer.querySelector("#warehouse-csv-input")!.addEventListener("change", (event) => {
    const file = (event.target as HTMLInputElement).files?.[0];
    if (file) void handleWarehouseCSVSelect(file);
  });
}

export function closeImportWarehouseModal(): void {
  chosenFile = null;
  closeBuiltModal(MODAL_ID);
}

function setImportEnabled(enabled: boolean): void {
  const button = element("warehouse-import-btn") as HTMLButtonElement | null;
  if (button) button.disabled = !enabled;
}

function refusalList(refused: readonly RefusedRow[]): SafeHtml {
  return html`<ul class="import-refusals">
    ${refused
      .slice(0, REFUSALS_LISTED)
      .map(
        (entry) =>
          html`<li>Row ${entry.row}${entry.name ? ` (${entry.name})` : ""}: ${entry.reason}</li>`,
      )}
  </ul>`;
}

function showPreview(parsed: ParsedImport): void {
  const error = element("warehouse-csv-error")!;
  const preview = element("warehouse-csv-preview")!;
  setHtml(element("warehouse-csv-result")!, html``);
  if ("error" in parsed) {
    error.textContent = parsed.error;
    preview.hidden = true;
    return setImportEnabled(false);
  }
  error.textContent = "";
  preview.hidden = false;
  element("warehouse-csv-count")!.textContent = String(parsed.rows.length);
  if (parsed.refused.length > 0) {
    setHtml(
      element("warehouse-csv-result")!,
      html`<p>${parsed.refused.length} rows will be refused:</p>${refusalList(parsed.refused)}`,
    );
  }
  setImportEnabled(parsed.rows.length > 0);
}

export async function handleWarehouseCSVSelect(file: File): Promise<void> {
  chosenFile = file;
  element("warehouse-csv-name")!.textContent = file.name;
  try {
    showPreview(parseWarehouseCSV(await file.text()));
  } catch (error) {
    console.error("Reading the CSV file failed", error);
    element("warehouse-csv-error")!.textContent = "Failed to parse CSV";
    setImportEnabled(false);
  }
}

function showOutcome(outcome: ImportOutcome, refusedBefore: readonly RefusedRow[]): void {
  const refused = [...refusedBefore, ...outcome.refused].sort((a, b) => a.row - b.row);
  const summary = `Created ${outcome.created}, updated ${outcome.updated}, refused ${refused.length}`;
  if (refused.length === 0) {
    closeImportWarehouseModal();
    showToast(`Successfully imported ${outcome.created + outcome.updated} items`, "success");
    return;
  }
  setHtml(
    element("warehouse-csv-result")!,
    html`<p class="import-summary">${summary}</p>${refusalList(refused)}`,
  );
  showToast(summary, "warning");
}

export async function importWarehouseCSV(): Promise<void> {
  if (!chosenFile || importing) return;
  const parsed = parseWarehouseCSV(await chosenFile.text());
  if ("error" in parsed) return showToast(parsed.error, "error");
  importing = true;
  setImportEnabled(false);
  try {
    const outcome = await importWarehouseRows(parsed.rows, warehouseItems, importWarehouseItems);
    showOutcome(outcome, parsed.refused);
  } catch (error) {
    console.error("Importing warehouse items failed", error);
    showToast("Failed to import items", "error");
  } finally {
    importing = false;
    void loadWarehouse();
  }
}
