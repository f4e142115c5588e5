// The Open Tabs page (page "tabs"): every open tab as a card, with a search
// and a pin filter; a card selects its tab, its pin button pins it.
import { updateTab } from "../core/api";
import { formatCurrency } from "../core/currency";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";
import { tabs } from "../core/list-state";
import { showModal } from "../core/modals";
import { currentPage, redrawTabsList } from "../core/navigation";
import { showToast } from "../core/toast";
import type { TabListEntry } from "../records/tab";
import { customerNameOf, initialOf, openTabsInOrder } from "./open-tabs";
import { selectTab, type TabsPanelActions } from "./tabs-panel";
import { VirtualGrid } from "../core/virtual-grid";

export type TabFilter = "all" | "pinned" | "unpinned";

export let currentTabFilter: TabFilter = "all";
let showDetails: TabsPanelActions["showTabDetails"] = () => {};

const FILTERS: Array<[TabFilter, string]> = [
  ["all", "All"],
  ["pinned", "Pinned"],
  ["unpinned", "Unpinned"],
];

// One formatter for every card: making one per card costs more than the
// rest of the card.
const OPENED_FORMAT = new Intl.DateTimeFormat("en-US", {
  month: "short",
  day: "numeric",
  hour: "2-digit",
  minute: "2-digit",
});

function openedText(openedAt: string | undefined): string {
  return openedAt ? OPENED_FORMAT.format(new Date(openedAt)) : "Unknown";
}

export function renderTabCard(entry: TabListEntry): SafeHtml {
  const tab = entry.tab;
  return html`<div
    class="tab-card ${tab.pinned ? "pinned" : ""}"
    data-action="select-tab"
    data-tab-id="${tab.id}"
  >
    <div class="tab-card-head">
      <span class="avatar">${initialOf(entry.customer_name)}</span>
      <div class="tab-card-info">
        <div class="tab-card-name">${customerNameOf(entry)}</div>
        <div class="muted">📅 ${openedText(tab.opened_at)}</div>
      </div>
      <button
        type="button"
        class="pin-btn"
        title="${tab.pinned ? "Unpin" : "Pin"}"
        data-action="pin"
        data-tab-id="${tab.id}"
      >
        ${tab.pinned ? "📌" : "🔓"}
      </button>
    </div>
    <div class="tab-card-total">
      <span class="muted">Total</span><strong>${formatCurrency(tab.total_amount)}</strong>
    </div>
    <button type="button" class="btn btn-secondary btn-block" data-action="details" data-tab-id="${tab.id}">
      View Details
    </button>
  </div>`;
}

function passesFilter(entry: TabListEntry, search: string): boolean {
  const pinned = Boolean(entry.tab.pinned);
  if (currentTabFilter === "pinned" && !pinned) return false;
  if (currentTabFilter === "unpinned" && pinned) return false;
  return (
    search === "" ||
    customerNameOf(entry).toLowerCase().includes(search) ||
    entry.tab.id.toLowerCase().includes(search)
  );
}

const CARD_SHAPE = { minColumnWidth: 220, rowHeight: 150, gap: 12 };
let grid: VirtualGrid<TabListEntry> | null = null;

// Draws the cards (only those in sight), or the notice when there are none.
function drawCards(shown: TabListEntry[], notice: SafeHtml): void {
  const container = document.getElementById("tabs-grid");
  if (!container) return;
  if (shown.length === 0) {
    grid = null;
    setHtml(container, notice);
    return;
  }
  grid ??= new VirtualGrid(container, CARD_SHAPE, renderTabCard);
  grid.setItems(shown);
}

export function filterTabsPage(): void {
  const search = (
    document.getElementById("tabs-search-input") as HTMLInputElement | null
  )?.value.toLowerCase();
  drawCards(
    openTabsInOrder(tabs).filter((entry) => passesFilter(entry, search ?? "")),
    html`<div class="empty-state">
      <div class="empty-icon">🔍</div>
      <h3>No Results</h3>
      <p>No tabs match your search</p>
    </div>`,
  );
}

export function filterTabsByStatus(filter: TabFilter): void {
  currentTabFilter = filter;
  for (const button of document.querySelectorAll<HTMLElement>(".tabs-filter-btn")) {
    button.classList.toggle("active", button.dataset.filter === filter);
  }
  filterTabsPage();
}

function filterCounts(): Record<TabFilter, number> {
  const open = openTabsInOrder(tabs);
  const pinned = open.filter((entry) => entry.tab.pinned).length;
  return { all: open.length, pinned, unpinned: open.length - pinned };
}

export function updateTabsFilterCounts(): void {
  const counts = filterCounts();
  for (const button of document.querySelectorAll<HTMLElement>(".tabs-filter-btn")) {
    const [, label] = FILTERS.find(([key]) => key === button.dataset.filter)!;
    button.textContent = `${label} (${counts[button.dataset.filter as TabFilter]})`;
  }
}

export function renderTabsPage(): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  currentTabFilter = "all";
  const counts = filterCounts();
  setHtml(
    main,
    html`<div class="tabs-page">
      <div class="page-header">
        <div>
          <h2>Open Tabs</h2>
          <p class="page-subtitle">${counts.all} active tabs</p>
        </div>
        <div class="search-box">
          <span class="search-icon">🔍</span>
          <input id="tabs-search-input" type="text" placeholder="Search tabs..." autocomplete="off" />
        </div>
        <button type="button" class="btn btn-primary" data-action="new-tab">+ New Tab</button>
      </div>
      <div class="tabs-filters">
        ${FILTERS.map(
          ([key, label]) =>
            html`<button
              type="button"
              class="tabs-filter-btn ${key === "all" ? "active" : ""}"
              data-action="filter"
              data-filter="${key}"
            >
              ${label} (${counts[key]})
            </button>`,
        )}
      </div>
      <div id="tabs-grid" class="tabs-grid">
        ${
          counts.all === 0
            ? html`<div class="empty-state">
              <div class="empty-icon">📋</div>
              <h3>No Open Tabs</h3>
              <p>Start a new tab to begin!</p>
            </div>`
            : html`${openTabsInOrder(tabs).map(renderTabCard)}`
        }
      </div>
    </div>`,
  );
  const page = main.querySelector<HTMLElement>(".tabs-page")!;
  bindActions(page, {
    "select-tab": (card) => selectTab(card.dataset.tabId!),
    pin: (button, event) => void toggleTabPin(button.dataset.tabId!, event),
    details: (button) => showDetails(button.dataset.tabId!),
    filter: (button) => filterTabsByStatus(button.dataset.filter as TabFilter),
    "new-tab": () => void showModal("tab"),
  });
  page.querySelector("#tabs-search-input")!.addEventListener("input", filterTabsPage);
}

export async function toggleTabPin(tabId: string, event?: Event): Promise<void> {
  event?.stopPropagation();
  const entry = tabs.find((candidate) => candidate.tab?.id === tabId);
  if (!entry) return;
  const before = Boolean(entry.tab.pinned);
  entry.tab.pinned = !before;
  try {
    await updateTab(tabId, { pinned: !before });
  } catch (error) {
    console.warn("Pin change refused", error);
    entry.tab.pinned = before;
    showToast("Failed to update tab", "error");
    return;
  }
  showToast(before ? "Tab unpinned" : "Tab pinned", "success");
  redrawTabsList();
  if (currentPage === "tabs") renderTabsPage();
  updateTabsFilterCounts();
}

export function setupTabsPage(details: TabsPanelActions["showTabDetails"]): void {
  showDetails = details;
}
