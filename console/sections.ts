// One section of the content area at a time; opening one reloads its data.
export type SectionKey = "dashboard" | "businesses" | "users" | "plans" | "activity" | "settings";

const loaders = new Map<SectionKey, () => Promise<void>>();

export function registerSectionLoader(key: SectionKey, load: () => Promise<void>): void {
  loaders.set(key, load);
}

// `navEntry` is the sidebar entry that was clicked, if any: opening a section
// from a button elsewhere leaves no entry highlighted.
export function openSection(key: SectionKey, navEntry: HTMLElement | null = null): void {
  for (const entry of document.querySelectorAll(".nav-item")) entry.classList.remove("active");
  navEntry?.classList.add("active");
  for (const section of document.querySelectorAll<HTMLElement>(".section")) {
    section.hidden = section.id !== `section-${key}`;
  }
  void loaders.get(key)?.();
}
