// The backup file: what it holds, its name, and the check a file must pass
// before a restore deletes anything. Every record of every member is
// checked, so that a damaged file is refused whole rather than half
// restored.
import type { Setting } from "../records/setting";

export const BACKUP_VERSION = "1.0";
export const BACKUP_MEMBERS = ["drinks", "customers", "tabs", "settings", "warehouse"] as const;
export type BackupMember = (typeof BACKUP_MEMBERS)[number];

export type BackupRecord = Record<string, unknown>;

export interface BackupFile {
  version: string;
  exportDate: string;
  drinks: BackupRecord[];
  customers: BackupRecord[];
  tabs: BackupRecord[];
  settings: Setting[];
  warehouse: BackupRecord[];
}

// Settings a backup never carries: the supervisor password stays on the
// service, and whether one is set is the service's to say.
const UNSAVED_SETTINGS = ["supervisorPassword", "supervisorPasswordSet"];

export const isSavedSetting = (setting: Setting) => !UNSAVED_SETTINGS.includes(setting.key);

export function buildBackup(lists: Record<BackupMember, unknown[]>, now: Date): BackupFile {
  return {
    version: BACKUP_VERSION,
    exportDate: now.toISOString(),
    drinks: lists.drinks as BackupRecord[],
    customers: lists.customers as BackupRecord[],
    tabs: lists.tabs as BackupRecord[],
    settings: (lists.settings as Setting[]).filter(isSavedSetting),
    warehouse: lists.warehouse as BackupRecord[],
  };
}

export const backupText = (backup: BackupFile) => JSON.stringify(backup, null, 2);

export const backupFileName = (now: Date) => `tapro_backup_${now.toISOString().slice(0, 10)}.json`;

// The copy of the current data saved just before a restore replaces it.
export const safetyFileName = (now: Date) =>
  `tapro_safety_copy_${now.toISOString().slice(0, 19).replace(/:/g, "-")}.json`;

export class InvalidBackupError extends Error {}

const isObject = (value: unknown): value is BackupRecord =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const isText = (value: unknown) => typeof value === "string" && value.trim() !== "";
const isOptionalId = (value: unknown) => value === undefined || isText(value);
const isOptionalNumber = (value: unknown) =>
  value === undefined || value === null || (typeof value === "number" && Number.isFinite(value));

// What makes one record of a member usable; the name of the first bad
// field, or null.
const RECORD_CHECKS: Record<BackupMember, (record: BackupRecord) => string | null> = {
  drinks: (drink) =>
    !isOptionalId(drink.id)
      ? "id"
      : !isText(drink.name)
        ? "name"
        : typeof drink.price !== "number" || !Number.isFinite(drink.price)
          ? "price"
          : !isOptionalNumber(drink.stock)
            ? "stock"
            : null,
  customers: (customer) =>
    !isOptionalId(customer.id) ? "id" : !isText(customer.name) ? "name" : null,
  warehouse: (item) => (!isOptionalId(item.id) ? "id" : !isText(item.name) ? "name" : null),
  tabs: (entry) =>
    !isObject(entry.tab)
      ? "tab"
      : !isOptionalId(entry.tab.id)
        ? "tab.id"
        : !isText(entry.tab.customer_id)
          ? "tab.customer_id"
          : null,
  settings: (setting) =>
    !isText(setting.key) ? "key" : typeof setting.value !== "string" ? "value" : null,
};

const refuse = (reason: string): never => {
  throw new InvalidBackupError(`Invalid backup file: ${reason}`);
};

// The file as a backup, or an InvalidBackupError naming what is wrong.
// Members other than `drinks` may be absent; present, each must be a list
// of well-formed records.
export function parseBackup(text: string): BackupFile {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return refuse("not JSON");
  }
  if (!isObject(parsed)) return refuse("not a backup object");
  if (!isText(parsed.version)) return refuse("no version");
  if (parsed.drinks === undefined || parsed.drinks === null) return refuse("no drinks");
  const backup: Record<string, unknown> = {
    version: parsed.version,
    exportDate: parsed.exportDate,
  };
  for (const member of BACKUP_MEMBERS) {
    const list = parsed[member];
    if (list === undefined || list === null) {
      backup[member] = [];
      continue;
    }
    if (!Array.isArray(list)) return refuse(`${member} is not a list`);
    list.forEach((record, index) => {
      const bad = isObject(record) ? RECORD_CHECKS[member](record) : "record";
      if (bad) refuse(`${member} record ${index + 1} has a bad ${bad}`);
    });
    backup[member] = list;
  }
  return backup as unknown as BackupFile;
}
