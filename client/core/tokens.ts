// Access-token lifetime: the client's own expiry, refresh on demand and by
// timer. Only the service's refusal of a refresh ends the session; a refresh
// that cannot reach the service keeps the session and is tried again later,
// so a till that loses the network stays signed in.
import type { User } from "../records/user";
import {
  AUTH_KEYS,
  getRefreshToken,
  getStoredValue,
  readAccessTokenAndExpiry,
  readTokenExpiry,
  storeAuth,
} from "./auth-store";
import { markReachable, markUnreachable, REQUEST_TIMEOUT_MS } from "./connectivity";
import { API_BASE } from "./service-url";
import { endSession } from "./session-end";

// 30 minutes short of the service's 8 hours, so a token never dies in use.
export const TOKEN_LIFETIME_MS = 450 * 60 * 1000;
// A token counts as expiring this long before its expiry.
export const REFRESH_MARGIN_MS = 2 * 60 * 1000;
const MIN_TIMER_MS = 1000;
const FIRST_RETRY_MS = 30_000;
const LONGEST_RETRY_MS = 5 * 60 * 1000;

export type RefreshOutcome =
  | { kind: "fresh"; token: string }
  // The service said no: the session is over.
  | { kind: "refused" }
  // The service could not be asked: the session stands.
  | { kind: "unreachable" };

let refreshTimer: ReturnType<typeof setTimeout> | null = null;
let retryDelay = FIRST_RETRY_MS;
let refreshing: Promise<RefreshOutcome> | null = null;

export async function saveAuthTokens(
  accessToken: string,
  refreshToken: string,
  user: User,
): Promise<void> {
  await storeAuth(accessToken, refreshToken, user, Date.now() + TOKEN_LIFETIME_MS);
}

// The stored access token, refreshed first when it is expiring. While the
// service cannot be reached the stored one is used: its refresh waits until
// the service answers, and the service itself decides whether it still holds.
export async function getAccessToken(): Promise<string | null> {
  const { token, expiry } = await readAccessTokenAndExpiry();
  if (!token) return null;
  if (expiry === null || Date.now() <= expiry - REFRESH_MARGIN_MS) return token;
  const outcome = await refreshAccessToken();
  if (outcome.kind === "fresh") return outcome.token;
  return outcome.kind === "unreachable" ? token : null;
}

interface RefreshAnswer {
  access_token?: string;
  refresh_token?: string;
  user?: User;
}

async function askForFreshToken(): Promise<RefreshOutcome> {
  const refreshToken = await getRefreshToken();
  if (!refreshToken) {
    await endSession();
    return { kind: "refused" };
  }
  let response: Response;
  try {
    response = await fetch(`${API_BASE}/auth/refresh`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ refresh_token: refreshToken }),
      signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS),
    });
  } catch (error) {
    console.warn("Token refresh postponed: the service cannot be reached", error);
    markUnreachable();
    return { kind: "unreachable" };
  }
  if (response.status === 401 || response.status === 403) {
    await endSession();
    return { kind: "refused" };
  }
  if (!response.ok) {
    if (response.status >= 500) markUnreachable();
    return { kind: "unreachable" };
  }
  let answer: RefreshAnswer;
  try {
    answer = (await response.json()) as RefreshAnswer;
  } catch {
    // Not the service talking (a captive portal, a proxy page): ask later.
    return { kind: "unreachable" };
  }
  markReachable();
  // The caller decides what a refresh without a token means.
  if (!answer.access_token) return { kind: "refused" };
  // An answer without the user keeps the stored one.
  const user = answer.user ?? (await getStoredValue<User>(AUTH_KEYS.user));
  await saveAuthTokens(answer.access_token, answer.refresh_token ?? refreshToken, user as User);
  return { kind: "fresh", token: answer.access_token };
}

// One refresh at a time: requests that find the token expiring together
// share the one answer instead of racing their own.
export function refreshAccessToken(): Promise<RefreshOutcome> {
  refreshing ??= askForFreshToken().finally(() => {
    refreshing = null;
  });
  return refreshing;
}

function setRefreshTimer(delay: number): void {
  cancelTokenRefresh();
  refreshTimer = setTimeout(async () => {
    refreshTimer = null;
    const outcome = await refreshAccessToken();
    if (outcome.kind === "fresh") {
      retryDelay = FIRST_RETRY_MS;
      await scheduleTokenRefresh();
    } else if (outcome.kind === "unreachable") {
      setRefreshTimer(retryDelay);
      retryDelay = Math.min(retryDelay * 2, LONGEST_RETRY_MS);
    }
  }, delay);
}

export async function scheduleTokenRefresh(): Promise<void> {
  const expiry = await readTokenExpiry();
  if (expiry === null) {
    cancelTokenRefresh();
    return;
  }
  setRefreshTimer(Math.max(expiry - REFRESH_MARGIN_MS - Date.now(), MIN_TIMER_MS));
}

export function cancelTokenRefresh(): void {
  if (refreshTimer !== null) clearTimeout(refreshTimer);
  refreshTimer = null;
}
