// Replays the offline queue in creation order, one write at a time, through
// the one request path. A write the service cannot be reached for stops the
// pass (so none overtakes it) and the pass is tried again later; only the
// service's refusal counts against a write, and a write refused three times
// is set aside for an administrator, never dropped.
import { isOffline, markUnreachable, onConnectivityChange, probeService } from "./connectivity";
import { RequestError } from "./request-error";
import { IDEMPOTENCY_HEADER, sendToService } from "./service-client";
import { currentUser } from "./session-state";
import {
  markFailed,
  markSynced,
  moveQueuedTab,
  onSyncQueueChange,
  pendingWrites,
  type SyncQueueEntry,
} from "./sync-queue";
import { showToast } from "./toast";

// Entries queued without their own path go to their kind's collection.
const COLLECTION_PATHS: Record<string, string> = {
  order: "/orders",
  payment: "/payments",
  customer: "/customers",
  drink: "/drinks",
  tab: "/tabs",
};
const ACTION_METHODS = { create: "POST", update: "PUT", delete: "DELETE" } as const;
// Answers that say "not now" rather than "no".
const RETRY_LATER_STATUSES = [401, 408, 429];
const FIRST_RETRY_MS = 2000;
const LONGEST_RETRY_MS = 60_000;

// "moved": applied, and the writes after it now name another tab, so the
// pass reads the queue again.
type Outcome = "applied" | "moved" | "refused" | "skipped" | "stop";

let running: Promise<void> | null = null;
let passAgain = false;
let retryTimer: ReturnType<typeof setTimeout> | null = null;
let retryDelay = FIRST_RETRY_MS;
let networkListenersReady = false;
const replayListeners = new Set<() => void>();

// Called after a replay that brought writes to the service, so the lists
// shown can be read afresh.
export function onReplayApplied(listener: () => void): void {
  replayListeners.add(listener);
}

// A tab opened here for a customer who already had one open today: the
// service answers with that tab, and the writes queued for ours go to it.
function existingTabId(entry: SyncQueueEntry, error: RequestError): string | null {
  if (entry.type !== "tab" || error.status !== 409) return null;
  const tab = (error.answer as { tab?: { id?: unknown } } | null)?.tab;
  return typeof tab?.id === "string" ? tab.id : null;
}

async function replayEntry(entry: SyncQueueEntry): Promise<Outcome> {
  const path = entry.path ?? COLLECTION_PATHS[entry.type];
  if (!path) return "skipped";
  const method = entry.method ?? ACTION_METHODS[entry.action];
  try {
    await sendToService(path, {
      method,
      headers: entry.idempotencyKey ? { [IDEMPOTENCY_HEADER]: entry.idempotencyKey } : {},
      body: method === "DELETE" ? undefined : JSON.stringify(entry.data),
    });
    await markSynced(entry.id);
    return "applied";
  } catch (error) {
    // Anything but the service's clear refusal is tried again later; the
    // write's key and ids make a second arrival harmless.
    if (!(error instanceof RequestError) || error.kind !== "refused") return "stop";
    if (error.status === null || error.status >= 500 || RETRY_LATER_STATUSES.includes(error.status))
      return "stop";
    const tabId = existingTabId(entry, error);
    if (tabId) {
      await moveQueuedTab((entry.data as { id: string }).id, tabId);
      await markSynced(entry.id);
      return "moved";
    }
    await markFailed(entry.id, error.serviceMessage ?? error.message);
    return "refused";
  }
}

// One pass over the signed-in business's entries; says how many reached the
// service and whether the pass had to stop.
async function replayPass(): Promise<{ applied: number; stopped: boolean }> {
  let applied = 0;
  const businessId = currentUser?.business_id;
  for (const entry of await pendingWrites(businessId)) {
    if (currentUser?.business_id !== businessId) return { applied, stopped: true };
    const outcome = await replayEntry(entry);
    if (outcome === "stop") return { applied, stopped: true };
    if (outcome === "applied" || outcome === "moved") applied += 1;
    if (outcome === "moved") {
      passAgain = true;
      break;
    }
  }
  return { applied, stopped: false };
}

function scheduleRetry(): void {
  if (retryTimer !== null) return;
  retryTimer = setTimeout(() => {
    retryTimer = null;
    void processSyncQueue();
  }, retryDelay);
  retryDelay = Math.min(retryDelay * 2, LONGEST_RETRY_MS);
}

async function drainQueue(): Promise<void> {
  let applied = 0;
  let stopped = false;
  do {
    passAgain = false;
    const pass = await replayPass();
    applied += pass.applied;
    stopped = pass.stopped;
  } while (passAgain && !stopped);
  // Refused writes with attempts left are tried again later too.
  if (stopped || (await pendingWrites(currentUser?.business_id)).length > 0) scheduleRetry();
  else retryDelay = FIRST_RETRY_MS;
  if (applied > 0) replayListeners.forEach((listener) => listener());
}

// One pass at a time: a call during a pass asks for one more pass after it,
// so no entry is sent twice and none queued meanwhile is left behind.
export function processSyncQueue(): Promise<void> {
  if (isOffline() || !currentUser) return Promise.resolve();
  if (running) {
    passAgain = true;
    return running;
  }
  running = drainQueue().finally(() => {
    running = null;
  });
  return running;
}

export function setupNetworkListeners(): void {
  if (networkListenersReady) return;
  networkListenersReady = true;
  window.addEventListener("online", () => {
    showToast("Back online - syncing data...", "success");
    // The link is back; whether the service answers is for the probe to say.
    void probeService().then(() => processSyncQueue());
  });
  window.addEventListener("offline", () => {
    showToast("Offline mode - changes will be synced later", "warning");
    markUnreachable();
  });
  onConnectivityChange((reachable) => {
    if (reachable) void processSyncQueue();
  });
  // A write queued behind others while the service answers goes out at once.
  onSyncQueueChange((change) => {
    if (change === "added") void processSyncQueue();
  });
}
