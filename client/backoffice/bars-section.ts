// The "Locations / Bars" section of the settings page: the business's bars,
// added, renamed and deleted through modal `bar-modal`. Each operation
// answers whether the lists need reading again.
import { createBar, deleteBar as removeBar, updateBar } from "../core/api";
import { html, setHtml, type SafeHtml } from "../core/html";
import { bars } from "../core/list-state";
import { hideModal, showModal } from "../core/modals";
import { failureText } from "../core/request-error";
import { showToast } from "../core/toast";
import type { Bar } from "../records/bar";
import { nameOf } from "./customer-rules";
import { barFields, barLocationText } from "./staff-rules";

const field = (id: string) => document.getElementById(`bar-form-${id}`) as HTMLInputElement;
let saving = false;

function barRow(bar: Bar): SafeHtml {
  return html`<div class="team-row" data-bar-id="${bar.id}">
    <span class="avatar">🍻</span>
    <div class="team-row-name">
      <strong>${nameOf(bar)}</strong>
      <div class="muted">${barLocationText(bar)}</div>
    </div>
    <div class="team-row-actions">
      <button type="button" class="btn btn-small" data-action="edit-bar" data-bar-id="${bar.id}" title="Edit Bar">✏️</button>
      <button type="button" class="btn btn-small btn-danger" data-action="delete-bar" data-bar-id="${bar.id}" title="Delete Bar">🗑️</button>
    </div>
  </div>`;
}

export function renderBarsList(): void {
  const list = document.getElementById("bars-list");
  if (!list) return;
  setHtml(
    list,
    bars.length === 0
      ? html`<p class="muted">No bars/locations yet</p>`
      : html`${bars.map(barRow)}`,
  );
}

function openBarForm(title: string, bar: Partial<Bar>): void {
  field("id").value = bar.id ?? "";
  field("name").value = bar.name ?? "";
  field("location").value = bar.location ?? "";
  document.getElementById("bar-modal-title")!.textContent = title;
  void showModal("bar");
}

export function showAddBarModal(): void {
  openBarForm("Add Bar", {});
}

export function showEditBarModal(barId: string): void {
  const bar = bars.find((entry) => entry.id === barId);
  if (!bar) {
    showToast("Bar not found", "error");
    return;
  }
  openBarForm("Edit Bar", bar);
}

export async function saveBar(): Promise<boolean> {
  if (saving) return false;
  const id = field("id").value;
  const data = barFields({ name: field("name").value, location: field("location").value });
  if (!data.name) {
    showToast("Please enter a bar name", "error");
    return false;
  }
  saving = true;
  try {
    await (id ? updateBar(id, data) : createBar(data));
  } catch (error) {
    const what = id ? "Failed to update bar" : "Failed to create bar";
    showToast(`${what}: ${failureText(error)}`, "error");
    return false;
  } finally {
    saving = false;
  }
  showToast(id ? "Bar updated" : "Bar created", "success");
  hideModal("bar");
  return true;
}

export async function deleteBar(barId: string): Promise<boolean> {
  if (!confirm("Are you sure you want to delete this bar?")) return false;
  try {
    await removeBar(barId);
  } catch (error) {
    showToast(`Failed to delete bar: ${failureText(error)}`, "error");
    return false;
  }
  showToast("Bar deleted", "success");
  return true;
}

export function setupBarForm(save: () => void): void {
  setHtml(
    document.getElementById("bar-modal-body")!,
    html`<input type="hidden" id="bar-form-id" />
      <label for="bar-form-name">Bar Name *</label>
      <input id="bar-form-name" type="text" placeholder="e.g., Main Bar" />
      <label for="bar-form-location">Location (optional)</label>
      <input id="bar-form-location" type="text" placeholder="e.g., Downtown" />`,
  );
  setHtml(
    document.getElementById("bar-modal-footer")!,
    html`<button type="button" class="btn" data-close-modal="bar">Cancel</button>
      <button type="button" class="btn btn-primary" id="bar-form-save">Save Bar</button>`,
  );
  field("save").addEventListener("click", save);
}
