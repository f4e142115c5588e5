// The writes the service refused for good, listed for the staff with the
// service's reason; an administrator may send one again or discard it.
// Nothing leaves the queue without that decision.
import { html, setHtml } from "./html";
import { currentUser } from "./session-state";
import { settings } from "./settings";
import { markSynced, onSyncQueueChange, refusedWrites, resetAttempts } from "./sync-queue";
import { processSyncQueue } from "./sync-replay";
import { showToast } from "./toast";

const MODAL_ID = "unsynced-modal";
let followingQueue = false;

// In the business's time zone, like every time the till shows.
function when(millis: number): string {
  return new Date(millis).toLocaleString("en-GB", { timeZone: settings.timezone });
}

async function drawList(body: HTMLElement): Promise<void> {
  const refused = await refusedWrites(currentUser?.business_id);
  const mayDecide = currentUser?.role === "admin";
  const rows = refused.map(
    (entry) => html`<li class="unsynced-entry" data-entry-id="${entry.id}">
      <div class="unsynced-what">${entry.description ?? `${entry.method} ${entry.path}`}</div>
      <div class="unsynced-why">${entry.lastError ?? "Refused by the service"}</div>
      <div class="unsynced-when">Made ${when(entry.created)}</div>
      ${
        mayDecide
          ? html`<div class="unsynced-actions">
            <button type="button" class="btn btn-small" data-action="retry">Retry</button>
            <button type="button" class="btn btn-small btn-danger" data-action="discard">
              Discard
            </button>
          </div>`
          : ""
      }
    </li>`,
  );
  setHtml(
    body,
    refused.length === 0
      ? html`<p class="muted">Every write has reached the service.</p>`
      : html`${
          mayDecide
            ? ""
            : html`<p class="muted">Ask an administrator to retry or discard these.</p>`
        }
          <ul class="unsynced-list">
            ${rows}
          </ul>`,
  );
}

async function decide(action: string, entryId: string): Promise<void> {
  if (action === "retry") {
    // A fresh set of attempts; the replay picks it up with the next pass.
    await resetAttempts(entryId);
    showToast("The write will be sent again", "info");
    void processSyncQueue();
  } else if (action === "discard") {
    if (!confirm("Discard this write? It will never reach the service.")) return;
    await markSynced(entryId);
    showToast("Write discarded", "warning");
  }
}

function closeUnsyncedWrites(): void {
  document.getElementById(MODAL_ID)?.remove();
}

function redrawOpenList(): void {
  const body = document.querySelector<HTMLElement>(`#${MODAL_ID} .modal-body`);
  if (body) void drawList(body);
}

export async function showUnsyncedWrites(): Promise<void> {
  if (!followingQueue) {
    followingQueue = true;
    onSyncQueueChange(redrawOpenList);
  }
  closeUnsyncedWrites();
  const modal = document.createElement("div");
  modal.id = MODAL_ID;
  modal.className = "modal open";
  modal.setAttribute("role", "dialog");
  modal.setAttribute("aria-modal", "true");
  setHtml(
    modal,
    html`<div class="modal-dialog modal-wide">
      <div class="modal-header">
        <h3>Writes that could not be synced</h3>
        <button type="button" class="modal-close" data-action="close" aria-label="Close">×</button>
      </div>
      <div class="modal-body"></div>
    </div>`,
  );
  const body = modal.querySelector<HTMLElement>(".modal-body")!;
  modal.addEventListener("click", (event) => {
    const button = (event.target as HTMLElement).closest<HTMLElement>("[data-action]");
    if (!button) return;
    if (button.dataset.action === "close") return closeUnsyncedWrites();
    const entryId = button.closest<HTMLElement>("[data-entry-id]")?.dataset.entryId;
    if (entryId) void decide(button.dataset.action!, entryId);
  });
  document.body.append(modal);
  await drawList(body);
}
