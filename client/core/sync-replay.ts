// Replays the offline queue in creation order, one write at a time, each to
// the path and with the method it was first sent with.
import { IDEMPOTENCY_HEADER, isOffline } from "./service-client";
import { API_BASE } from "./service-url";
import { currentUser } from "./session-state";
import { getSyncQueue, markFailed, markSynced, type SyncQueueEntry } from "./sync-queue";
import { showToast } from "./toast";
import { getAccessToken } from "./tokens";

// Entries queued without their own path go to their kind's collection.
const COLLECTION_PATHS: Record<string, string> = {
  order: "/orders",
  payment: "/payments",
  customer: "/customers",
  drink: "/drinks",
  tab: "/tabs",
};
const ACTION_METHODS = { create: "POST", update: "PUT", delete: "DELETE" } as const;

let replay: Promise<void> | null = null;
let replayAgain = false;
let networkListenersReady = false;

// Entries of another business wait until one of its users signs in.
function belongsToSignedInBusiness(entry: SyncQueueEntry): boolean {
  return entry.businessId === undefined || entry.businessId === currentUser?.business_id;
}

async function replayEntry(entry: SyncQueueEntry): Promise<void> {
  const path = entry.path ?? COLLECTION_PATHS[entry.type];
  if (!path) return;
  const method = entry.method ?? ACTION_METHODS[entry.action];
  try {
    const token = await getAccessToken();
    const headers: Record<string, string> = {
      "Content-Type": "application/json",
      Authorization: `Bearer ${token}`,
    };
    if (entry.idempotencyKey) headers[IDEMPOTENCY_HEADER] = entry.idempotencyKey;
    const response = await fetch(API_BASE + path, {
      method,
      headers,
      body: method === "DELETE" ? undefined : JSON.stringify(entry.data),
    });
    await (response.ok ? markSynced(entry.id) : markFailed(entry.id));
  } catch (error) {
    console.warn("Replay of a queued write failed", error);
    await markFailed(entry.id);
  }
}

async function replayPending(): Promise<void> {
  do {
    replayAgain = false;
    const pending = (await getSyncQueue()).filter(
      (entry) => !entry.synced && !entry.failed && belongsToSignedInBusiness(entry),
    );
    for (const entry of pending) await replayEntry(entry);
  } while (replayAgain && !isOffline());
}

// One pass at a time: a call during a pass asks for one more pass after it,
// so no entry is sent twice and none queued meanwhile is left behind.
export function processSyncQueue(): Promise<void> {
  if (isOffline() || !currentUser) return Promise.resolve();
  if (replay) {
    replayAgain = true;
    return replay;
  }
  replay = replayPending().finally(() => {
    replay = null;
  });
  return replay;
}

export function setupNetworkListeners(): void {
  if (networkListenersReady) return;
  networkListenersReady = true;
  window.addEventListener("online", () => {
    showToast("Back online - syncing data...", "success");
    void processSyncQueue();
  });
  window.addEventListener("offline", () => {
    showToast("Offline mode - changes will be synced later", "warning");
  });
}
