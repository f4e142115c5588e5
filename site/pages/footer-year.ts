// The year of the footer's rights notice.
export function fillFooterYear(now = new Date()): void {
  for (const slot of document.querySelectorAll("[data-year]")) {
    slot.textContent = String(now.getFullYear());
  }
}
