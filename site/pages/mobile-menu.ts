// The "☰" menu that takes the place of the header's links on narrow screens:
// choosing an entry or clicking outside closes it.
export function setupMobileMenu(button: HTMLElement, menu: HTMLElement): void {
  const setOpen = (open: boolean) => {
    menu.hidden = !open;
    button.setAttribute("aria-expanded", String(open));
  };
  button.addEventListener("click", (event) => {
    event.stopPropagation();
    setOpen(menu.hidden);
  });
  menu.addEventListener("click", (event) => {
    if ((event.target as HTMLElement).closest("a")) setOpen(false);
  });
  document.addEventListener("click", (event) => {
    if (!menu.hidden && !menu.contains(event.target as Node)) setOpen(false);
  });
}
