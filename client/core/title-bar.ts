// The title bar: its title text and the handlers of its controls.
import { switchBar, toggleBarList } from "./bars";
import { toggleMobileMenu } from "./navigation";
import { logout } from "./sign-out";

export function setTitle(text: string): void {
  const title = document.getElementById("app-title");
  if (title) title.textContent = text;
}

export function setupTitleBar(): void {
  document.getElementById("logout-btn")?.addEventListener("click", () => void logout());
  document.getElementById("mobile-menu-btn")?.addEventListener("click", toggleMobileMenu);
  document.getElementById("menu-overlay")?.addEventListener("click", toggleMobileMenu);
  document.getElementById("bar-selector-btn")?.addEventListener("click", toggleBarList);
  document.getElementById("bar-selector-list")?.addEventListener("click", (event) => {
    const option = (event.target as HTMLElement).closest<HTMLElement>("[data-bar-id]");
    if (option) void switchBar(option.dataset.barId);
  });
}
