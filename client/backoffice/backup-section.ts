// The Settings page's "💾 Data Backup" section: export the business's
// working data to one JSON file, and restore it from such a file. A restore
// first checks the whole file, needs the service within reach with no
// offline writes waiting, and saves a safety copy of the current data
// before it deletes anything.
import { isOffline } from "../core/connectivity";
import { downloadText } from "../core/csv";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { customers, drinks, tabs, warehouseItems } from "../core/list-state";
import { failureText } from "../core/request-error";
import { fetchAPI, sendToService } from "../core/service-client";
import { currentUser } from "../core/session-state";
import { pendingWrites } from "../core/sync-queue";
import { registerSettingsSection } from "../core/settings-page";
import { loadSettingsFromServer } from "../core/settings-sync";
import { showToast } from "../core/toast";
import { loadAllData } from "../core/working-lists";
import {
  BACKUP_MEMBERS,
  backupFileName,
  backupText,
  buildBackup,
  parseBackup,
  safetyFileName,
  type BackupFile,
  type BackupMember,
  type BackupRecord,
} from "./backup-file";
import { describeOutcome, restoreSteps, runRestore } from "./backup-restore";
import { closeBuiltModal, openBuiltModal } from "./built-modal";

const CONFIRM_MODAL = "import-confirm-modal";
const JSON_TYPE = "application/json";
// The service path of each member of the file.
const MEMBER_PATHS: Record<BackupMember, string> = {
  drinks: "/drinks",
  customers: "/customers",
  tabs: "/tabs",
  settings: "/settings",
  warehouse: "/warehouse",
};

let pendingFile: File | null = null;
// A restore under way: a second one would interleave its deletions with it.
let restoring = false;

const fileChooser = () => document.getElementById("backup-file-input") as HTMLInputElement | null;

function setStatus(text: string, tone: "success" | "error" | "progress"): void {
  const status = document.getElementById("backup-status");
  if (!status) return;
  status.textContent = text;
  status.className = `backup-status backup-${tone}`;
}

// The five lists as the service holds them now, one after another.
async function readBackup(now: Date): Promise<BackupFile> {
  const lists = {} as Record<BackupMember, unknown[]>;
  for (const member of BACKUP_MEMBERS) {
    const answer = await fetchAPI<unknown[]>(MEMBER_PATHS[member]);
    if (!Array.isArray(answer)) throw new Error(`No ${member} list in the answer`);
    lists[member] = answer;
  }
  return buildBackup(lists, now);
}

export async function exportAllData(): Promise<void> {
  try {
    const now = new Date();
    downloadText(backupText(await readBackup(now)), backupFileName(now), JSON_TYPE);
    setStatus("✅ Backup exported successfully!", "success");
    showToast("Backup exported", "success");
  } catch (error) {
    console.error("Backup export failed", error);
    setStatus("❌ Export failed", "error");
    showToast("Export failed", "error");
  }
}

export function importAllData(chooser: HTMLInputElement): void {
  const file = chooser.files?.[0];
  if (!file) return;
  pendingFile = file;
  openBuiltModal({
    id: CONFIRM_MODAL,
    title: "⚠️ Restore from Backup",
    body: html`<p>This will <strong>replace all existing data</strong>:</p>
      <ul>
        <li>All stock/inventory (items &amp; quantities)</li>
        <li>All bartenders/waiters</li>
        <li>All tabs (open &amp; closed)</li>
        <li>All warehouse items</li>
        <li>All settings</li>
      </ul>
      <p class="backup-warning">⚠️ This cannot be undone. Continue?</p>
      <p class="hint">A copy of the current data is saved as a download first.</p>`,
    footer: html`<button type="button" class="btn" data-action="close">Cancel</button>
      <button type="button" class="btn btn-danger" data-action="restore">Restore</button>`,
    actions: { close: closeImportConfirmModal, restore: () => void confirmImportAllData() },
  });
}

export function closeImportConfirmModal(): void {
  closeBuiltModal(CONFIRM_MODAL);
  pendingFile = null;
  const chooser = fileChooser();
  if (chooser) chooser.value = "";
}

// Why the restore may not start now; null when it may.
async function reasonNotToRestore(): Promise<string | null> {
  if (isOffline()) return "The service cannot be reached; restore needs a connection";
  const waiting = await pendingWrites(currentUser?.business_id);
  if (waiting.length > 0) return "Writes saved offline are still waiting to sync";
  return null;
}

function failImport(reason: string): void {
  setStatus(`❌ Import failed: ${reason}`, "error");
  showToast("Import failed", "error");
}

async function restoreFrom(backup: BackupFile): Promise<void> {
  setStatus("⏳ Saving a copy of the current data...", "progress");
  try {
    const now = new Date();
    downloadText(backupText(await readBackup(now)), safetyFileName(now), JSON_TYPE);
  } catch (error) {
    failImport(`Could not save a copy of the current data (${failureText(error)})`);
    return;
  }
  const steps = restoreSteps(
    { drinks, customers, warehouse: warehouseItems, tabs: tabs as unknown as BackupRecord[] },
    backup,
  );
  const outcome = await runRestore(steps, sendToService, (done) =>
    setStatus(`⏳ Restoring... ${done} of ${steps.length}`, "progress"),
  );
  void loadAllData();
  void loadSettingsFromServer();
  const summary = describeOutcome(outcome);
  if (outcome.interrupted) {
    setStatus(
      `❌ Import stopped: the service could not be reached. ${summary}. Restore the saved copy to undo.`,
      "error",
    );
    showToast("Import failed", "error");
  } else if (outcome.refused.length > 0) {
    setStatus(`⚠️ Import complete with refusals. ${summary}`, "error");
    showToast("Data imported with refusals", "warning");
  } else {
    setStatus(`✅ Import complete! ${summary}`, "success");
    showToast("Data imported", "success");
  }
}

export async function confirmImportAllData(): Promise<void> {
  const file = pendingFile;
  if (!file || restoring) return;
  closeImportConfirmModal();
  restoring = true;
  try {
    let backup: BackupFile;
    try {
      backup = parseBackup(await file.text());
    } catch (error) {
      failImport((error as Error).message);
      return;
    }
    const reason = await reasonNotToRestore();
    if (reason) {
      failImport(reason);
      return;
    }
    await restoreFrom(backup);
  } finally {
    restoring = false;
    const chooser = fileChooser();
    if (chooser) chooser.value = "";
  }
}

function renderBackupSection(): SafeHtml {
  return html`<p class="hint">Export all your business data or restore from a backup file.</p>
    <div class="backup-buttons">
      <button type="button" class="btn" data-action="export-backup">📥 Export Backup</button>
      <button type="button" class="btn" data-action="choose-backup">📤 Import Backup</button>
      <input type="file" id="backup-file-input" accept=".json" hidden />
    </div>
    <div id="backup-status" class="backup-status" role="status"></div>`;
}

function drawBackupSection(container: HTMLElement): void {
  setHtml(container, renderBackupSection());
  bindActions(container, {
    "export-backup": () => void exportAllData(),
    "choose-backup": () => fileChooser()?.click(),
  });
  fileChooser()!.addEventListener("change", (event) =>
    importAllData(event.target as HTMLInputElement),
  );
}

export function setupBackupSection(): void {
  registerSettingsSection("backup-section", drawBackupSection);
}
