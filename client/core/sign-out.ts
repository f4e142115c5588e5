// Signing out: record it, forget the user, the bar and the tokens, return to
// the sign-in screen, and then end the sign-in on the service too. Writes
// still waiting in the offline queue stay: they go out when a user of their
// business signs in again.
import { logActivity } from "./activity-log";
import { clearAuth, readAccessToken } from "./auth-store";
import { forgetKeptAnswers } from "./conditional-reads";
import { setCurrentBar } from "./current-bar";
import { forgetCopiesShown } from "./list-cache";
import { setBars } from "./list-state";
import { disconnectSSE } from "./live-updates";
import { endServiceSession } from "./service-sign-out";
import { SESSION_EXPIRED } from "./session-end";
import { currentUser, setCurrentUser } from "./session-state";
import { showToast } from "./toast";
import { cancelTokenRefresh } from "./tokens";
import { clearStorage } from "./web-storage";

const signOutListeners: Array<() => void> = [];

// Lets a screen forget what belonged to the user who signed out (the next
// user of the till must not ring up on the last one's tab or cart).
export function onSignOut(listener: () => void): void {
  signOutListeners.push(listener);
}

let signingOut: Promise<void> | null = null;

// One sign-out at a time: the requests the service refuses while it runs
// end the session too, and join it.
export function logout(reason?: string): Promise<void> {
  signingOut ??= signOut(reason).finally(() => {
    signingOut = null;
  });
  return signingOut;
}

async function signOut(reason?: string): Promise<void> {
  const logged = currentUser
    ? logActivity("Logged out", "user", currentUser.id, currentUser.name)
    : Promise.resolve();
  // Read before the store is cleared; the service is told afterwards, with
  // the sign-in screen already shown.
  const accessToken = await readAccessToken().catch(() => null);
  signOutListeners.forEach((listener) => listener());
  setCurrentUser(null);
  setCurrentBar(null);
  setBars([]);
  forgetCopiesShown();
  forgetKeptAnswers();
  disconnectSSE();
  cancelTokenRefresh();
  await clearAuth();
  clearStorage();
  const message = document.getElementById("login-message");
  if (message) message.textContent = "";
  showToast(reason || SESSION_EXPIRED, "error");
  document.getElementById("app")?.setAttribute("hidden", "");
  document.getElementById("login-screen")?.removeAttribute("hidden");
  void endServiceSession(accessToken, logged);
}
