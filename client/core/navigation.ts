// Page switching (`showPage`), the navigation bar filtered by role, and the
// drawer of narrow windows. Pages register how they are drawn.
import { can, type Permission } from "./roles";
import { currentUser } from "./session-state";

export interface PageDrawing {
  show: () => void;
  // How the page is drawn again after a bar switch; `show` when absent.
  redrawAfterBarSwitch?: () => void;
  // How the page is drawn again when its data changed (after a sale, say);
  // `show` when absent.
  redrawAfterDataChange?: () => void;
}

export let currentPage = "login";
const pages = new Map<string, PageDrawing>();
let tabsListRenderer: () => void = () => {};
let navigationReady = false;

// Which permission shows each navigation item; items without one always show.
const NAV_PERMISSIONS: Record<string, Permission | undefined> = {
  pos: undefined,
  tabs: undefined,
  customers: "canManageCustomers",
  drinks: "canManageDrinks",
  inventory: "canAdjustStock",
  warehouse: "canManageWarehouse",
  reports: "canViewReports",
  activity: "canManageSettings",
  settings: "canManageSettings",
};

export function registerPage(key: string, drawing: PageDrawing): void {
  pages.set(key, drawing);
}

export function setTabsListRenderer(render: () => void): void {
  tabsListRenderer = render;
}

export function redrawTabsList(): void {
  tabsListRenderer();
}

let pagesShownCount = 0;

export function showPage(page: string): void {
  currentPage = page;
  pagesShownCount++;
  pages.get(page)?.show();
}

// How many times a page has been shown, so a caller can tell whether the
// user went to a page while it waited.
export const pagesShown = () => pagesShownCount;

export function redrawAfterBarSwitch(): void {
  const drawing = pages.get(currentPage);
  (drawing?.redrawAfterBarSwitch ?? (() => showPage(currentPage)))();
}

// Draws `page` again for changed data, when it is the page shown.
export function redrawIfShown(page: string): void {
  if (currentPage !== page) return;
  const drawing = pages.get(page);
  (drawing?.redrawAfterDataChange ?? drawing?.show)?.();
}

function navItems(): HTMLElement[] {
  return [...document.querySelectorAll<HTMLElement>(".nav-item[data-page]")];
}

export function applyRolePermissions(): void {
  if (!currentUser) return;
  const role = currentUser.role;
  for (const item of navItems()) {
    const permission = NAV_PERMISSIONS[item.dataset.page!];
    item.hidden = permission !== undefined && !can(role, permission);
  }
  for (const section of document.querySelectorAll<HTMLElement>(".nav-section")) {
    section.hidden = [...section.querySelectorAll<HTMLElement>(".nav-item")].every(
      (item) => item.hidden,
    );
  }
  const newTab = document.getElementById("new-tab-btn");
  if (newTab) newTab.hidden = !can(role, "canOpenCloseTabs");
}

export function highlightNavItem(page: string): void {
  for (const item of navItems()) item.classList.toggle("active", item.dataset.page === page);
}

// Attached once per page life: later sign-ins reuse the same handlers.
export function setupNavigation(): void {
  if (navigationReady) return;
  navigationReady = true;
  for (const item of navItems()) {
    item.addEventListener("click", () => {
      highlightNavItem(item.dataset.page!);
      showPage(item.dataset.page!);
    });
  }
}

export function toggleMobileMenu(): void {
  const open = !document.body.classList.contains("menu-open");
  document.body.classList.toggle("menu-open", open);
  const button = document.getElementById("mobile-menu-btn");
  if (button) button.textContent = open ? "✕" : "☰";
}
