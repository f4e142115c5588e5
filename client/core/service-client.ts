// The one request path to the service: bearer token, one refresh after a
// 401, a time limit, errors as "HTTP <status>", and writes kept in the
// offline queue whenever the service cannot be reached.
import { conditionFor, keepAnswer, keptAnswerKey, keptBody } from "./conditional-reads";
import { isOffline, markReachable, markUnreachable, REQUEST_TIMEOUT_MS } from "./connectivity";
import { RequestError } from "./request-error";
import { API_BASE } from "./service-url";
import { currentUser } from "./session-state";
import { endSession, SESSION_EXPIRED } from "./session-end";
import {
  addToSyncQueue,
  pendingWrites,
  type SyncAction,
  type SyncQueueEntry,
  type SyncType,
} from "./sync-queue";
import { showToast } from "./toast";
import { getAccessToken, refreshAccessToken } from "./tokens";
import { describeWrite } from "./write-descriptions";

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
// Gateways answer these when the service behind them is down.
const UNREACHABLE_STATUSES = [502, 503, 504];
// Records made by the till carry the till's own id, so that a tab opened
// offline can take orders at once and a replay never makes a record twice.
const CLIENT_ID_TYPES: SyncType[] = ["order", "payment", "customer", "tab"];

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

async function readAnswer(response: Response): Promise<unknown> {
  const text = await response.text();
  return text === "" ? null : JSON.parse(text);
}

async function send(endpoint: string, options: RequestOptions, token: string): Promise<Response> {
  let response: Response;
  try {
    response = await fetch(API_BASE + endpoint, {
      method: options.method ?? "GET",
      body: options.body,
      headers: {
        "Content-Type": "application/json",
        Authorization: `Bearer ${token}`,
        ...options.headers,
      },
      signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS),
    });
  } catch (error) {
    markUnreachable();
    throw new RequestError((error as Error).message || "Network error", "unreachable");
  }
  if (UNREACHABLE_STATUSES.includes(response.status)) {
    markUnreachable();
    throw new RequestError(`HTTP ${response.status}`, "unreachable", response.status);
  }
  markReachable();
  return response;
}

async function refusal(response: Response): Promise<RequestError> {
  const answer = await readAnswer(response).catch(() => null);
  return new RequestError(`HTTP ${response.status}`, "refused", response.status, answer);
}

// Sends one request with the session's token, renewed once after a 401.
async function sendAuthorized(endpoint: string, options: RequestOptions): Promise<Response> {
  const token = await getAccessToken();
  if (!token) {
    void endSession(SESSION_EXPIRED);
    throw new RequestError("Session expired - no token", "session-ended");
  }
  const response = await send(endpoint, options, token);
  if (response.status !== 401) return response;
  const refresh = await refreshAccessToken();
  if (refresh.kind === "unreachable") {
    throw new RequestError("The service could not renew the session", "unreachable");
  }
  if (refresh.kind === "refused") {
    void endSession(SESSION_EXPIRED);
    throw new RequestError("Session expired", "session-ended", 401);
  }
  return send(endpoint, options, refresh.token);
}

// A read asks for the answer only if it changed since the one kept; a 304
// with nothing kept any more is asked again without the condition.
async function read(endpoint: string, options: RequestOptions): Promise<unknown> {
  const reader = currentUser;
  const key = keptAnswerKey(`${reader?.business_id} ${reader?.id}`, endpoint);
  const headers = { ...conditionFor(key), ...options.headers };
  let response = await sendAuthorized(endpoint, { ...options, headers });
  if (response.status === 304) {
    const answer = keptBody(key);
    if (answer) return answer.body;
    response = await sendAuthorized(endpoint, options);
  }
  if (!response.ok) throw await refusal(response);
  const body = await readAnswer(response);
  // An answer that arrives after its reader signed out is not kept.
  if (currentUser === reader) keepAnswer(key, response.headers.get("ETag"), body);
  return body;
}

// Sends one request and reads its answer; the offline queue's replay uses
// it too. Fails with a RequestError that says whether to try again later.
export async function sendToService(endpoint: string, options: RequestOptions): Promise<unknown> {
  if ((options.method ?? "GET").toUpperCase() === "GET") return read(endpoint, options);
  const response = await sendAuthorized(endpoint, options);
  if (!response.ok) throw await refusal(response);
  return readAnswer(response);
}

interface QueueableWrite {
  type: SyncType;
  method: string;
  body: Record<string, unknown>;
  options: RequestOptions;
  idempotencyKey: string;
}

function parseBody(text: string | undefined): Record<string, unknown> {
  return text ? (JSON.parse(text) as Record<string, unknown>) : {};
}

// Gives the write the key it keeps from its first attempt to its last
// replay, and a create its client-made id.
function prepareWrite(type: SyncType, method: string, options: RequestOptions): QueueableWrite {
  let body = parseBody(options.body);
  if (method === "POST" && CLIENT_ID_TYPES.includes(type) && body.id === undefined) {
    body = { ...body, id: crypto.randomUUID() };
  }
  const idempotencyKey = options.headers?.[IDEMPOTENCY_HEADER] ?? crypto.randomUUID();
  return {
    type,
    method,
    body,
    idempotencyKey,
    options: {
      ...options,
      body: options.body === undefined && body.id === undefined ? undefined : JSON.stringify(body),
      headers: { ...options.headers, [IDEMPOTENCY_HEADER]: idempotencyKey },
    },
  };
}

async function queueWrite(
  endpoint: string,
  write: QueueableWrite,
  waiting: SyncQueueEntry[],
): Promise<OfflineMarker> {
  await addToSyncQueue(write.type, syncActionOf(write.method), write.body, {
    path: endpoint,
    method: write.method,
    businessId: currentUser?.business_id ?? "",
    userId: currentUser?.id ?? "",
    idempotencyKey: write.idempotencyKey,
    description: describeWrite(endpoint, write.method, write.body, waiting),
  });
  showToast("Saved offline - will sync when connected", "success");
  return { offline: true, queued: true };
}

// Sends a request. A queueable write that cannot reach the service is kept
// in the queue and answered with the offline marker; one made while earlier
// writes still wait joins them, so that writes reach the service in the
// order they were made.
export async function fetchAPI<T = unknown>(
  endpoint: string,
  options: RequestOptions = {},
): Promise<T | OfflineMarker> {
  const method = (options.method ?? "GET").toUpperCase();
  const type = method === "GET" ? null : getSyncType(endpoint);
  if (!type) return (await sendToService(endpoint, options)) as T;
  const write = prepareWrite(type, method, options);
  const waiting = await pendingWrites(currentUser?.business_id);
  if (isOffline() || waiting.length > 0) return queueWrite(endpoint, write, waiting);
  try {
    return (await sendToService(endpoint, write.options)) as T;
  } catch (error) {
    if (!(error instanceof RequestError) || error.kind !== "unreachable") throw error;
    return queueWrite(endpoint, write, waiting);
  }
}
