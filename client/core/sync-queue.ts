// The queue of writes the service could not be reached for, replayed in
// creation order. Entries keep where, for which business and under which
// idempotency key they were first sent, so each replay reaches the same
// record once; they survive sign-out, restarts and reloads.
import { dbDelete, dbGet, dbGetAll, dbPut } from "./local-store";

export type SyncType = "order" | "payment" | "customer" | "drink" | "tab";
export type SyncAction = "create" | "update" | "delete";

export interface SyncTarget {
  path: string;
  method: string;
  businessId: string;
  userId: string;
  idempotencyKey: string;
  // What the write does, in the words of the till, for the unsynced list.
  description: string;
}

export interface SyncQueueEntry extends Partial<SyncTarget> {
  id: string;
  type: SyncType;
  action: SyncAction;
  data: unknown;
  synced: boolean;
  attempts: number;
  created: number;
  lastAttempt?: number;
  failed?: boolean;
  // The service's reason for the last refusal.
  lastError?: string;
}

// Refusals before an entry is set aside for an administrator to decide.
export const MAX_SYNC_ATTEMPTS = 3;

// "added" when a write joined the queue, "changed" for any other change.
type QueueListener = (change: "added" | "changed") => void;
const listeners = new Set<QueueListener>();

export function onSyncQueueChange(listener: QueueListener): void {
  listeners.add(listener);
}

function changed(change: "added" | "changed" = "changed"): void {
  listeners.forEach((listener) => listener(change));
}

// Base-36 time (fixed width for present-day times) and random digits, so
// ids sort in creation order. Writes made within one millisecond (the lines
// of one cart) take the following milliseconds, so that random digits never
// decide their order.
let lastIdTime = 0;
function newEntryId(now: number): string {
  lastIdTime = Math.max(now, lastIdTime + 1);
  return lastIdTime.toString(36) + Math.random().toString(36).slice(2);
}

export async function addToSyncQueue(
  type: SyncType,
  action: SyncAction,
  data: unknown,
  target?: SyncTarget,
): Promise<SyncQueueEntry> {
  const created = Date.now();
  const entry: SyncQueueEntry = {
    id: newEntryId(created),
    type,
    action,
    data,
    synced: false,
    attempts: 0,
    created,
    ...target,
  };
  await dbPut("syncQueue", entry);
  changed("added");
  return entry;
}

export function getSyncQueue(): Promise<SyncQueueEntry[]> {
  return dbGetAll<SyncQueueEntry>("syncQueue");
}

// Entries recorded without a business predate that field and count as the
// signed-in business's.
function belongsTo(entry: SyncQueueEntry, businessId: string | undefined): boolean {
  return entry.businessId === undefined || entry.businessId === businessId;
}

// Entries of the business still to be replayed, in creation order.
export async function pendingWrites(businessId: string | undefined): Promise<SyncQueueEntry[]> {
  return (await getSyncQueue()).filter(
    (entry) => !entry.synced && !entry.failed && belongsTo(entry, businessId),
  );
}

// Entries of the business the service refused for good.
export async function refusedWrites(businessId: string | undefined): Promise<SyncQueueEntry[]> {
  return (await getSyncQueue()).filter((entry) => entry.failed && belongsTo(entry, businessId));
}

export async function markSynced(id: string): Promise<void> {
  await dbDelete("syncQueue", id);
  changed();
}

// One more refusal of the entry, with the service's reason.
export async function markFailed(id: string, reason?: string): Promise<void> {
  const entry = await dbGet<SyncQueueEntry>("syncQueue", id);
  if (!entry) return;
  entry.attempts += 1;
  entry.lastAttempt = Date.now();
  if (reason) entry.lastError = reason;
  if (entry.attempts >= MAX_SYNC_ATTEMPTS) entry.failed = true;
  await dbPut("syncQueue", entry);
  changed();
}

// An administrator's second chance for a refused entry.
export async function resetAttempts(id: string): Promise<void> {
  const entry = await dbGet<SyncQueueEntry>("syncQueue", id);
  if (!entry) return;
  entry.attempts = 0;
  delete entry.failed;
  await dbPut("syncQueue", entry);
  changed();
}

// Moves the queued writes of a tab opened here onto the tab the service
// already had for that customer, so they land on the tab that exists.
export async function moveQueuedTab(fromTabId: string, toTabId: string): Promise<void> {
  for (const entry of await getSyncQueue()) {
    const data = entry.data as { tab_id?: unknown } | null;
    const path = entry.path?.replace(`/tabs/${fromTabId}/`, `/tabs/${toTabId}/`);
    const movesBody = data !== null && typeof data === "object" && data.tab_id === fromTabId;
    if (path === entry.path && !movesBody) continue;
    await dbPut("syncQueue", {
      ...entry,
      path,
      data: movesBody ? { ...data, tab_id: toTabId } : entry.data,
    });
  }
  changed();
}
