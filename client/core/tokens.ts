// Access-token lifetime: the client's own expiry, refresh on demand and by
// timer, and the sign-in and refresh requests, which carry no bearer token.
import type { User } from "../records/user";
import {
  AUTH_KEYS,
  getRefreshToken,
  getStoredValue,
  readAccessToken,
  readTokenExpiry,
  storeAuth,
} from "./auth-store";
import { API_BASE } from "./service-url";
import { logout } from "./sign-out";

// 30 minutes short of the service's 8 hours, so a token never dies in use.
export const TOKEN_LIFETIME_MS = 450 * 60 * 1000;
// A token counts as expiring this long before its expiry.
export const REFRESH_MARGIN_MS = 2 * 60 * 1000;
const MIN_TIMER_MS = 1000;

let refreshTimer: ReturnType<typeof setTimeout> | null = null;

export async function saveAuthTokens(
  accessToken: string,
  refreshToken: string,
  user: User,
): Promise<void> {
  await storeAuth(accessToken, refreshToken, user, Date.now() + TOKEN_LIFETIME_MS);
}

export async function getAccessToken(): Promise<string | null> {
  const token = await readAccessToken();
  if (!token) return null;
  const expiry = await readTokenExpiry();
  if (expiry !== null && Date.now() > expiry - REFRESH_MARGIN_MS) return refreshAccessToken();
  return token;
}

interface RefreshAnswer {
  access_token?: string;
  refresh_token?: string;
  user?: User;
}

export async function refreshAccessToken(): Promise<string | null> {
  const refreshToken = await getRefreshToken();
  if (!refreshToken) {
    await logout();
    return null;
  }
  let answer: RefreshAnswer;
  try {
    const response = await fetch(`${API_BASE}/auth/refresh`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ refresh_token: refreshToken }),
    });
    if (!response.ok) {
      await logout();
      return null;
    }
    answer = (await response.json()) as RefreshAnswer;
  } catch (error) {
    console.error("Token refresh failed", error);
    await logout();
    return null;
  }
  if (!answer.access_token) return null;
  // An answer without the user keeps the stored one.
  const user = answer.user ?? (await getStoredValue<User>(AUTH_KEYS.user));
  await saveAuthTokens(answer.access_token, answer.refresh_token ?? refreshToken, user as User);
  return answer.access_token;
}

export async function scheduleTokenRefresh(): Promise<void> {
  cancelTokenRefresh();
  const expiry = await readTokenExpiry();
  if (expiry === null) return;
  const delay = Math.max(expiry - REFRESH_MARGIN_MS - Date.now(), MIN_TIMER_MS);
  refreshTimer = setTimeout(async () => {
    refreshTimer = null;
    if (await refreshAccessToken()) await scheduleTokenRefresh();
  }, delay);
}

export function cancelTokenRefresh(): void {
  if (refreshTimer !== null) clearTimeout(refreshTimer);
  refreshTimer = null;
}
