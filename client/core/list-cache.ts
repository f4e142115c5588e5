// The last good copy of everything the till reads, per business, in the
// local store's cache, answered when the service cannot be reached, so a
// till that starts during an outage still has its drinks, tabs and
// customers. Keys hold the business, so no business ever reads another's.
import { isOffline } from "./connectivity";
import { dbDelete, dbGet, dbGetAll, dbPut } from "./local-store";
import { isUnreachable } from "./request-error";
import { sendToService } from "./service-client";
import { currentUser } from "./session-state";

interface CacheEntry {
  key: string;
  data: unknown;
  expiry: null;
  businessId: string;
  savedAt: number;
}

// When each copy now shown was read from the service, by endpoint.
const copiesShown = new Map<string, number>();
const listeners = new Set<() => void>();

const keyOf = (businessId: string, endpoint: string) => `${businessId} ${endpoint}`;

export function onCopiesShownChange(listener: () => void): void {
  listeners.add(listener);
}

// The time of the oldest copy shown instead of the service's answer, or null
// when everything shown came from the service.
export function oldestCopyShown(): number | null {
  return copiesShown.size === 0 ? null : Math.min(...copiesShown.values());
}

function noteShown(endpoint: string, savedAt: number | null): void {
  if (savedAt === null ? !copiesShown.delete(endpoint) : copiesShown.get(endpoint) === savedAt)
    return;
  if (savedAt !== null) copiesShown.set(endpoint, savedAt);
  listeners.forEach((listener) => listener());
}

export function forgetCopiesShown(): void {
  copiesShown.clear();
  listeners.forEach((listener) => listener());
}

async function lastCopy(businessId: string, endpoint: string): Promise<CacheEntry | undefined> {
  return dbGet<CacheEntry>("cache", keyOf(businessId, endpoint));
}

// Answers already written: a read the service answered "not modified" hands
// back the same object, which need not be written again.
const written = new WeakSet<object>();

function keepCopy(businessId: string, endpoint: string, data: unknown): void {
  if (typeof data === "object" && data !== null) {
    if (written.has(data)) return;
    written.add(data);
  }
  const entry: CacheEntry = {
    key: keyOf(businessId, endpoint),
    data,
    expiry: null,
    businessId,
    savedAt: Date.now(),
  };
  dbPut("cache", entry).catch((error) =>
    console.warn(`Keeping a copy of ${endpoint} failed`, error),
  );
}

// The service's answer to GET `endpoint`, kept as the last good copy; while
// the service cannot be reached, that copy. Fails like the request path when
// there is neither.
export async function readThroughCache<T>(endpoint: string): Promise<T> {
  const businessId = currentUser?.business_id ?? "";
  if (isOffline()) {
    const copy = await lastCopy(businessId, endpoint);
    if (copy) {
      noteShown(endpoint, copy.savedAt);
      return copy.data as T;
    }
  }
  try {
    const answer = await sendToService(endpoint, {});
    keepCopy(businessId, endpoint, answer);
    noteShown(endpoint, null);
    return answer as T;
  } catch (error) {
    const copy = isUnreachable(error) ? await lastCopy(businessId, endpoint) : undefined;
    if (!copy) throw error;
    noteShown(endpoint, copy.savedAt);
    return copy.data as T;
  }
}

// The last copy alone, without asking the service.
export async function cachedCopy<T>(endpoint: string): Promise<T | null> {
  const copy = await lastCopy(currentUser?.business_id ?? "", endpoint);
  return copy ? (copy.data as T) : null;
}

// A till shared by businesses keeps no copies of a business that is not the
// one signed in.
export async function forgetOtherBusinesses(businessId: string): Promise<void> {
  for (const entry of await dbGetAll<CacheEntry>("cache")) {
    if (entry.businessId !== businessId) await dbDelete("cache", entry.key);
  }
}
