// What the frame says about the network: "Offline — data from 21:14" while
// the service cannot be reached (with the time of the oldest copy shown),
// how many writes wait to be synced, and, for writes the service refused,
// "N writes could not be synced", which opens their list.
import { isOffline, onConnectivityChange } from "./connectivity";
import { oldestCopyShown, onCopiesShownChange } from "./list-cache";
import { currentUser } from "./session-state";
import { settings } from "./settings";
import { onSyncQueueChange, pendingWrites, refusedWrites } from "./sync-queue";
import { showUnsyncedWrites } from "./unsynced-writes";

function clockTime(millis: number): string {
  return new Intl.DateTimeFormat("en-GB", {
    hour: "2-digit",
    minute: "2-digit",
    hour12: false,
    timeZone: settings.timezone,
  }).format(millis);
}

const plural = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

function connectionText(offline: boolean, copySince: number | null, waiting: number): string {
  const parts: string[] = [];
  if (offline)
    parts.push(copySince === null ? "Offline" : `Offline — data from ${clockTime(copySince)}`);
  else if (copySince !== null) parts.push(`Data from ${clockTime(copySince)}`);
  if (waiting > 0) parts.push(`${plural(waiting, "write", "writes")} waiting to sync`);
  return parts.join(" · ");
}

let updating: Promise<void> | null = null;
let updateAgain = false;

async function drawStatus(): Promise<void> {
  const status = document.getElementById("connection-status");
  const banner = document.getElementById("unsynced-banner");
  if (!status || !banner) return;
  const businessId = currentUser?.business_id;
  const [waiting, refused] = currentUser
    ? await Promise.all([pendingWrites(businessId), refusedWrites(businessId)])
    : [[], []];
  const text = currentUser ? connectionText(isOffline(), oldestCopyShown(), waiting.length) : "";
  status.textContent = text;
  status.hidden = text === "";
  status.classList.toggle("offline", isOffline());
  banner.textContent = `⚠ ${plural(refused.length, "write", "writes")} could not be synced`;
  banner.hidden = refused.length === 0;
}

// Redraws after every change; changes during a redraw give one more.
export function updateOfflineStatus(): void {
  if (updating) {
    updateAgain = true;
    return;
  }
  updating = drawStatus()
    .catch((error) => console.warn("Drawing the connection status failed", error))
    .finally(() => {
      updating = null;
      if (updateAgain) {
        updateAgain = false;
        updateOfflineStatus();
      }
    });
}

export function setupOfflineStatus(): void {
  onConnectivityChange(updateOfflineStatus);
  onCopiesShownChange(updateOfflineStatus);
  onSyncQueueChange(updateOfflineStatus);
  window.addEventListener("online", updateOfflineStatus);
  window.addEventListener("offline", updateOfflineStatus);
  document.getElementById("unsynced-banner")?.addEventListener("click", () => {
    void showUnsyncedWrites();
  });
}
