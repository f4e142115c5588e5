// The current bar (`currentBarId`) and the rule for when a request is scoped
// to it. A leaf: it reads only Web Storage.
import type { Bar } from "../records/bar";
import { readStorage, removeStorage, STORAGE_KEYS, writeStorage } from "./web-storage";

export const RESERVED_BAR_IDS = ["demo", "main", "main_"];

export let currentBarId: string | null = null;

export function setCurrentBar(barId: string | null): void {
  currentBarId = barId;
}

// Requests are scoped to a bar only when a user-created bar is current.
export function scopedBarId(): string | null {
  return currentBarId && !RESERVED_BAR_IDS.includes(currentBarId) ? currentBarId : null;
}

// After a data load: a saved bar that still exists (or is reserved) becomes
// current; a saved bar that is gone gives way to the first bar.
export function restoreCurrentBar(fetched: Bar[]): void {
  const saved = readStorage(STORAGE_KEYS.currentBar);
  if (!saved) return;
  if (RESERVED_BAR_IDS.includes(saved) || fetched.some((bar) => bar.id === saved)) {
    currentBarId = saved;
  } else if (fetched.length > 0) {
    currentBarId = fetched[0].id;
    writeStorage(STORAGE_KEYS.currentBar, fetched[0].id);
  } else {
    currentBarId = null;
  }
}

export function saveCurrentBar(barId: string): void {
  currentBarId = barId;
  writeStorage(STORAGE_KEYS.currentBar, barId);
}

export function forgetSavedBar(): void {
  removeStorage(STORAGE_KEYS.currentBar);
}
