// Ends a sign-in on the service, so that its tokens stop working wherever a
// copy of them is. Best effort: a till that is offline, or a service that
// does not answer in time, does not hold up the sign-out, and the call is
// never queued for later.
import { isOffline } from "./connectivity";
import { API_BASE } from "./service-url";

export const SERVICE_SIGN_OUT_TIMEOUT_MS = 2000;

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

// Revokes the sign-in of `accessToken` once `before` has settled (or the
// time limit has passed), so that a request already on its way with the
// token is not refused.
export async function endServiceSession(
  accessToken: string | null,
  before: Promise<unknown> = Promise.resolve(),
): Promise<void> {
  if (!accessToken || isOffline()) return;
  await Promise.race([before.catch(() => undefined), pause(SERVICE_SIGN_OUT_TIMEOUT_MS)]);
  try {
    await fetch(`${API_BASE}/auth/logout`, {
      method: "POST",
      headers: { Authorization: `Bearer ${accessToken}` },
      signal: AbortSignal.timeout(SERVICE_SIGN_OUT_TIMEOUT_MS),
    });
  } catch (error) {
    console.warn("The service could not be told of the sign-out", error);
  }
}
