// The bar selector in the title bar and switching bars.
import { currentBarId, RESERVED_BAR_IDS, saveCurrentBar } from "./current-bar";
import { html, setHtml } from "./html";
import { currentUser } from "./session-state";
import { settings } from "./settings";
import { showToast } from "./toast";
import { bars } from "./list-state";
import { loadAllData } from "./working-lists";
import { currentPage, redrawAfterBarSwitch } from "./navigation";

const MAIN_BAR = "Main Bar";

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
  saveCurrentBar(barId);
  const name = RESERVED_BAR_IDS.includes(barId)
    ? barName(barId)
    : (bars.find((bar) => bar.id === barId)?.name ?? barId);
  showToast(`Switched to ${name}`, "success");
  const label = document.getElementById("bar-selector-label");
  if (label) label.textContent = name;
  document.getElementById("bar-selector-list")?.classList.remove("open");
  if (currentPage === "pos") showToast(`Loading ${name}...`, "info");
  await loadAllData();
  redrawAfterBarSwitch();
  showToast(`Switched to ${name}`, "success");
}
