// Modals built each time they open and removed when they close, so that no
// field keeps a value between openings.
import { bindActions, type ActionHandler } from "../core/delegated-actions";
import { html, setHtml, type SafeHtml } from "../core/html";

export interface BuiltModal {
  id: string;
  title: string;
  body: SafeHtml;
  footer: SafeHtml;
  actions: Record<string, ActionHandler>;
  wide?: boolean;
}

export function openBuiltModal(modal: BuiltModal): HTMLElement {
  closeBuiltModal(modal.id);
  const layer = document.createElement("div");
  layer.className = "modal";
  layer.id = modal.id;
  layer.setAttribute("role", "dialog");
  layer.setAttribute("aria-modal", "true");
  layer.setAttribute("aria-labelledby", `${modal.id}-title`);
  setHtml(
    layer,
    html`<div class="modal-dialog ${modal.wide ? "modal-wide" : ""}">
      <div class="modal-header">
        <h3 id="${modal.id}-title">${modal.title}</h3>
        <button type="button" class="modal-close" data-action="close" aria-label="Close">×</button>
      </div>
      <div class="modal-body warehouse-modal-body">${modal.body}</div>
      <div class="modal-footer">${modal.footer}</div>
    </div>`,
  );
  bindActions(layer, modal.actions);
  document.body.append(layer);
  // Shown a moment after insertion, so that its opening transition runs.
  setTimeout(() => layer.classList.add("open"), 10);
  return layer;
}

export function closeBuiltModal(id: string): void {
  document.getElementById(id)?.remove();
}

export function fieldValue(id: string): string {
  return (document.getElementById(id) as HTMLInputElement | HTMLSelectElement | null)?.value ?? "";
}
