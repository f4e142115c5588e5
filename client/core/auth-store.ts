// The signed-in user's tokens and record: kept in the auth store, with
// plain-text copies in Web Storage, under the same keys, that stand in when
// the store holds none.
import type { User } from "../records/user";
import { dbClear, dbGet, dbGetMany, dbPut, dbPutAll } from "./local-store";
import { readStorage, removeStorage, writeStorage } from "./web-storage";

export const AUTH_KEYS = {
  accessToken: "access_token",
  refreshToken: "refresh_token",
  user: "user",
  tokenExpiry: "token_expiry",
} as const;

interface AuthRecord {
  key: string;
  value: unknown;
  type: "token" | "user" | "meta";
}

export async function getStoredValue<T>(key: string): Promise<T | null> {
  const record = await dbGet<AuthRecord>("auth", key);
  return record === undefined ? null : (record.value as T);
}

export async function storeAuth(
  accessToken: string,
  refreshToken: string,
  user: User,
  expiry: number,
): Promise<void> {
  // The Web Storage copies are written at once, so a reader that comes
  // before the store's transaction has finished still finds the tokens.
  writeStorage(AUTH_KEYS.accessToken, accessToken);
  writeStorage(AUTH_KEYS.refreshToken, refreshToken);
  writeStorage(AUTH_KEYS.user, JSON.stringify(user));
  writeStorage(AUTH_KEYS.tokenExpiry, String(expiry));
  await dbPutAll("auth", [
    { key: AUTH_KEYS.accessToken, value: accessToken, type: "token" },
    { key: AUTH_KEYS.refreshToken, value: refreshToken, type: "token" },
    { key: AUTH_KEYS.user, value: user, type: "user" },
    { key: AUTH_KEYS.tokenExpiry, value: expiry, type: "meta" },
  ]);
}

// The access token, from the store or else its Web Storage copy, which is
// then written back into the store.
export async function readAccessToken(): Promise<string | null> {
  return (await readAccessTokenAndExpiry()).token;
}

// The access token as `readAccessToken` gives it, and its expiry, read
// together: every request asks for both.
export async function readAccessTokenAndExpiry(): Promise<{
  token: string | null;
  expiry: number | null;
}> {
  const [token, expiry] = await dbGetMany<AuthRecord>("auth", [
    AUTH_KEYS.accessToken,
    AUTH_KEYS.tokenExpiry,
  ]);
  const stored = (token?.value as string | undefined) ?? null;
  const expiryValue = (expiry?.value as number | undefined) ?? null;
  if (stored) return { token: stored, expiry: expiryValue };
  const copy = readStorage(AUTH_KEYS.accessToken);
  if (copy) await dbPut("auth", { key: AUTH_KEYS.accessToken, value: copy, type: "token" });
  return { token: copy, expiry: expiryValue };
}

export async function getRefreshToken(): Promise<string | null> {
  return (
    (await getStoredValue<string>(AUTH_KEYS.refreshToken)) ?? readStorage(AUTH_KEYS.refreshToken)
  );
}

export function readTokenExpiry(): Promise<number | null> {
  return getStoredValue<number>(AUTH_KEYS.tokenExpiry);
}

export function isInvalidUser(user: Partial<User> | null | undefined): boolean {
  return !user || !user.id || user.id === "0" || user.role === "invalid" || user.name === "Invalid";
}

function parseUserCopy(): User | null {
  const text = readStorage(AUTH_KEYS.user);
  if (!text) return null;
  try {
    return JSON.parse(text) as User;
  } catch {
    return null;
  }
}

// The stored user; an invalid one clears every stored sign-in value.
export async function getStoredUser(): Promise<User | null> {
  const user = (await getStoredValue<User>(AUTH_KEYS.user)) ?? parseUserCopy();
  if (user === null) return null;
  if (isInvalidUser(user)) {
    await clearAuth();
    return null;
  }
  return user;
}

export async function clearAuth(): Promise<void> {
  await dbClear("auth");
  for (const key of Object.values(AUTH_KEYS)) removeStorage(key);
}
