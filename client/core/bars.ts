// The current bar (`currentBarId`), its selector in the title bar, and the
// rule for when a request is scoped to it.
import type { Bar } from "../records/bar";
import { html, setHtml } from "./html";
import { currentUser } from "./session-state";
import { settings } from "./settings";
import { showToast } from "./toast";
import { readStorage, removeStorage, STORAGE_KEYS, writeStorage } from "./web-storage";
import { bars, loadAllData } from "./working-lists";
import { currentPage, redrawAfterBarSwitch } from "./navigation";

export const RESERVED_BAR_IDS = ["demo", "main", "main_"];
const MAIN_BAR = "Main Bar";

export let currentBarId: string | null = null;

export function setCurrentBar(barId: string | null): void {
  currentBarId = barId;
}

// Requests are scoped to a bar only when a user-created bar is current.
export function scopedBarId(): string | null {
  return currentBarId && !RESERVED_BAR_IDS.includes(currentBarId) ? currentBarId : null;
}

export function isDemoBusiness(): boolean {
  return currentUser?.business_id?.startsWith("demo_") ?? false;
}

function defaultBarName(): string {
  return settings.businessName || "Default";
}

export function barName(barId: string | null): string {
  if (barId === "demo") return defaultBarName();
  if (!barId || barId === "main" || barId === "main_") return MAIN_BAR;
  return bars.find((bar) => bar.id === barId)?.name ?? MAIN_BAR;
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

export function forgetSavedBar(): void {
  removeStorage(STORAGE_KEYS.currentBar);
}

function selectorEntries() {
  const entry = (id: string, label: string, extra = "") =>
    html`<button type="button" class="bar-option ${extra} ${id === currentBarId ? "current" : ""}" data-bar-id="${id}">${label}</button>`;
  const barEntries = bars.map((bar) => entry(bar.id, `🍻 ${bar.name || "Unknown"}`));
  if (isDemoBusiness()) {
    return [
      entry("demo", `🍻 ${defaultBarName()}`),
      entry("main", `🍺 ${MAIN_BAR}`, "muted"),
      html`<hr class="bar-separator" />`,
      barEntries,
    ];
  }
  return bars.length > 0 ? barEntries : [entry("main_", `🍻 ${MAIN_BAR}`)];
}

export function setupBarSelector(): void {
  const selector = document.getElementById("bar-selector");
  const label = document.getElementById("bar-selector-label");
  const list = document.getElementById("bar-selector-list");
  if (!selector || !label || !list) return;
  label.textContent = barName(currentBarId);
  setHtml(list, html`${selectorEntries()}`);
  selector.hidden = false;
}

export function toggleBarList(): void {
  document.getElementById("bar-selector-list")?.classList.toggle("open");
}

export async function switchBar(barId: string | null | undefined): Promise<void> {
  if (!barId) {
    showToast("Please select a bar to continue", "warning");
    return;
  }
  currentBarId = barId;
  const name = RESERVED_BAR_IDS.includes(barId)
    ? barName(barId)
    : (bars.find((bar) => bar.id === barId)?.name ?? barId);
  showToast(`Switched to ${name}`, "success");
  writeStorage(STORAGE_KEYS.currentBar, barId);
  const label = document.getElementById("bar-selector-label");
  if (label) label.textContent = name;
  document.getElementById("bar-selector-list")?.classList.remove("open");
  if (currentPage === "pos") showToast(`Loading ${name}...`, "info");
  await loadAllData();
  redrawAfterBarSwitch();
  showToast(`Switched to ${name}`, "success");
}
