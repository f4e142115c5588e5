// The sign-in request. It carries the till's device key for the user when
// one is kept and keeps the key the service answers, so a till that signed
// in before is not held back by strangers' failed guesses.
import type { User } from "../records/user";
import { deviceKeyFor, keepDeviceKey } from "./device-keys";
import { API_BASE } from "./service-url";

export const INVALID_CREDENTIALS = "Invalid credentials";

export interface LoginAnswer {
  access_token?: string;
  refresh_token?: string;
  device_key?: string;
  user?: User;
  message?: string;
}

export async function requestLogin(username: string, password: string): Promise<LoginAnswer> {
  // A store that cannot be read only costs the till its head start.
  const deviceKey = await deviceKeyFor(username).catch(() => null);
  const response = await fetch(`${API_BASE}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(
      deviceKey ? { username, password, device_key: deviceKey } : { username, password },
    ),
  });
  const answer = (await response.json().catch(() => ({}))) as LoginAnswer;
  if (!response.ok) throw new Error(answer.message || INVALID_CREDENTIALS);
  keepAnsweredDeviceKey(username, answer);
  return answer;
}

// Kept in the background: a key lost only costs the next sign-in its head start.
export function keepAnsweredDeviceKey(username: string, answer: LoginAnswer): void {
  if (!answer.device_key) return;
  keepDeviceKey(username, answer.device_key).catch((error) =>
    console.error("Keeping the device key failed", error),
  );
}
