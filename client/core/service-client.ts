// The one request path to the service: bearer token, one refresh after a
// 401, errors as "HTTP <status>", and writes queued while offline.
import { currentUser } from "./session-state";
import { API_BASE } from "./service-url";
import { logout, SESSION_EXPIRED } from "./sign-out";
import { addToSyncQueue, type SyncAction, type SyncType } from "./sync-queue";
import { showToast } from "./toast";
import { getAccessToken, refreshAccessToken } from "./tokens";

export interface RequestOptions {
  method?: string;
  body?: string;
  headers?: Record<string, string>;
}

export interface OfflineMarker {
  offline: true;
  queued: true;
}

export const IDEMPOTENCY_HEADER = "Idempotency-Key";

// The queue type of a write to `endpoint`, or null for writes never queued.
export function getSyncType(endpoint: string): SyncType | null {
  if (endpoint.includes("/orders")) return "order";
  if (endpoint.includes("/payments")) return "payment";
  if (endpoint.includes("/customers") && !endpoint.includes("/open-tab")) return "customer";
  if (endpoint.includes("/drinks")) return "drink";
  if (endpoint.includes("/open-tab")) return "tab";
  return null;
}

export function syncActionOf(method: string): SyncAction {
  if (method === "POST") return "create";
  if (method === "PUT") return "update";
  return "delete";
}

export function isOffline(): boolean {
  return !navigator.onLine;
}

async function readBody(response: Response): Promise<unknown> {
  const text = await response.text();
  return text === "" ? null : JSON.parse(text);
}

function send(
  endpoint: string,
  options: RequestOptions,
  token: string,
  headers: Record<string, string>,
) {
  return fetch(API_BASE + endpoint, {
    method: options.method ?? "GET",
    body: options.body,
    headers: {
      "Content-Type": "application/json",
      Authorization: `Bearer ${token}`,
      ...headers,
      ...options.headers,
    },
  });
}

async function request(endpoint: string, options: RequestOptions, headers: Record<string, string>) {
  const token = await getAccessToken();
  if (!token) {
    void logout(SESSION_EXPIRED);
    throw new Error("Session expired - no token");
  }
  let response = await send(endpoint, options, token, headers);
  if (response.status === 401) {
    const fresh = await refreshAccessToken();
    if (!fresh) {
      void logout(SESSION_EXPIRED);
      throw new Error("Session expired");
    }
    response = await send(endpoint, options, fresh, headers);
  }
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return readBody(response);
}

export async function fetchAPI<T = unknown>(
  endpoint: string,
  options: RequestOptions = {},
): Promise<T | OfflineMarker> {
  const method = (options.method ?? "GET").toUpperCase();
  const syncType = method === "GET" ? null : getSyncType(endpoint);
  // A queueable write carries one key from its first attempt to its last
  // replay, so the service applies it once even when an answer was lost.
  const headers: Record<string, string> = {};
  if (syncType) headers[IDEMPOTENCY_HEADER] = crypto.randomUUID();
  try {
    return (await request(endpoint, options, headers)) as T;
  } catch (error) {
    if (!syncType || !isOffline() || !options.method) throw error;
    await addToSyncQueue(
      syncType,
      syncActionOf(method),
      options.body ? JSON.parse(options.body) : {},
      {
        path: endpoint,
        method,
        businessId: currentUser?.business_id ?? "",
        userId: currentUser?.id ?? "",
        idempotencyKey: options.headers?.[IDEMPOTENCY_HEADER] ?? headers[IDEMPOTENCY_HEADER],
      },
    );
    showToast("Saved offline - will sync when connected", "success");
    return { offline: true, queued: true };
  }
}
