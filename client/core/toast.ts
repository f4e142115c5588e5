// Short messages at the bottom right; never more than one at a time.
import { html, setHtml } from "./html";

export type ToastType = "success" | "error" | "warning" | "info";

const ICONS: Record<ToastType, string> = { success: "✓", error: "✕", warning: "⚠", info: "⚠" };
export const TOAST_SHOWN_MS = 3000;
const SLIDE_MS = 300;

export function showToast(message: string, type: ToastType = "info"): void {
  const container = document.getElementById("toast-container");
  if (!container) return;
  container.replaceChildren();
  const toast = document.createElement("div");
  toast.className = `toast toast-${type}`;
  toast.setAttribute("role", "status");
  setHtml(
    toast,
    html`<span class="toast-icon">${ICONS[type] ?? ICONS.info}</span>
      <span class="toast-message">${message}</span>`,
  );
  container.append(toast);
  setTimeout(() => {
    toast.classList.add("toast-leaving");
    setTimeout(() => toast.remove(), SLIDE_MS);
  }, TOAST_SHOWN_MS);
}
