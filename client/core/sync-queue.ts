// The queue of writes that failed while the device was offline, replayed in
// creation order when the network returns.
import { dbDelete, dbGet, dbGetAll, dbPut } from "./local-store";

export type SyncType = "order" | "payment" | "customer" | "drink" | "tab";
export type SyncAction = "create" | "update" | "delete";

// Where and for whom a write was made, so that its replay reaches the same
// record, once, under the same business.
export interface SyncTarget {
  path: string;
  method: string;
  businessId: string;
  userId: string;
  idempotencyKey: string;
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
}

export const MAX_SYNC_ATTEMPTS = 3;

// Base-36 time (fixed width for present-day times) and random digits: ids
// sort in creation order to the millisecond.
function newEntryId(now: number): string {
  return now.toString(36) + Math.random().toString(36).slice(2);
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
  return entry;
}

export function getSyncQueue(): Promise<SyncQueueEntry[]> {
  return dbGetAll<SyncQueueEntry>("syncQueue");
}

export function markSynced(id: string): Promise<void> {
  return dbDelete("syncQueue", id);
}

export async function markFailed(id: string): Promise<void> {
  const entry = await dbGet<SyncQueueEntry>("syncQueue", id);
  if (!entry) return;
  entry.attempts += 1;
  entry.lastAttempt = Date.now();
  if (entry.attempts >= MAX_SYNC_ATTEMPTS) entry.failed = true;
  await dbPut("syncQueue", entry);
}
