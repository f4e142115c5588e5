// The operator's token in local storage under "superAdminToken", with the
// time its service-side life ends. An expired token is dropped on reading,
// so an old page opens on the sign-in card, not on a dashboard that fails.
import { readStorage, removeStorage, writeStorage } from "../client/core/web-storage";

export const TOKEN_KEY = "superAdminToken";
export const TOKEN_EXPIRY_KEY = "superAdminTokenExpires";
// The service ends operator sessions after 12 hours.
export const TOKEN_LIFE_MS = 12 * 60 * 60 * 1000;

export function storeToken(token: string, now = Date.now()): void {
  writeStorage(TOKEN_KEY, token);
  writeStorage(TOKEN_EXPIRY_KEY, String(now + TOKEN_LIFE_MS));
}

export function dropToken(): void {
  removeStorage(TOKEN_KEY);
  removeStorage(TOKEN_EXPIRY_KEY);
}

// The stored token, or null when there is none or it has expired. A token
// without a recorded expiry is kept: the service's 401 still ends it.
export function readToken(now = Date.now()): string | null {
  const token = readStorage(TOKEN_KEY);
  if (!token) return null;
  const expires = Number(readStorage(TOKEN_EXPIRY_KEY));
  if (expires && now >= expires) {
    dropToken();
    return null;
  }
  return token;
}
