// Signing out: record it, forget the user, the bar and the tokens, and return
// to the sign-in screen.
import { logActivity } from "./activity-log";
import { clearAuth } from "./auth-store";
import { setCurrentBar } from "./bars";
import { disconnectSSE } from "./live-updates";
import { currentUser, setCurrentUser } from "./session-state";
import { showToast } from "./toast";
import { cancelTokenRefresh } from "./tokens";
import { clearStorage } from "./web-storage";
import { setBars } from "./working-lists";

export const SESSION_EXPIRED = "Session expired. Please log in again.";

export async function logout(reason?: string): Promise<void> {
  if (currentUser) logActivity("Logged out", "user", currentUser.id, currentUser.name);
  setCurrentUser(null);
  setCurrentBar(null);
  setBars([]);
  disconnectSSE();
  cancelTokenRefresh();
  await clearAuth();
  clearStorage();
  const message = document.getElementById("login-message");
  if (message) message.textContent = "";
  showToast(reason || SESSION_EXPIRED, "error");
  document.getElementById("app")?.setAttribute("hidden", "");
  const screen = document.getElementById("login-screen");
  screen?.classList.remove("fading");
  screen?.removeAttribute("hidden");
}
