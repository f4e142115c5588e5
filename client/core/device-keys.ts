// The till's device keys, one per user name signed in here. The service lets
// a sign-in that carries the account's key past the slowing that strangers'
// failed guesses cause. A key names the till, not a session, so it is kept
// apart from the auth store and outlives sign-out.
import { dbGet, dbPut } from "./local-store";

interface DeviceKeyRecord {
  username: string;
  key: string;
}

export async function deviceKeyFor(username: string): Promise<string | null> {
  return (await dbGet<DeviceKeyRecord>("deviceKeys", username))?.key ?? null;
}

export async function keepDeviceKey(username: string, key: string): Promise<void> {
  await dbPut("deviceKeys", { username, key } satisfies DeviceKeyRecord);
}
