// Entering the application for a signed-in user, in a fixed order: user,
// business change, settings, frame, permissions, handlers, data, stream.
import type { User } from "../records/user";
import { logActivity } from "./activity-log";
import { setupBarSelector } from "./bars";
import { forgetSavedBar, setCurrentBar } from "./current-bar";
import { forgetOtherBusinesses } from "./list-cache";
import { setBars } from "./list-state";
import { connectSSE } from "./live-updates";
import { setupModalHandlers } from "./modals";
import {
  applyRolePermissions,
  currentPage,
  highlightNavItem,
  pagesShown,
  redrawIfShown,
  setupNavigation,
  showPage,
} from "./navigation";
import { roleOf } from "./roles";
import { setCurrentUser } from "./session-state";
import { loadSettingsFromServer } from "./settings-sync";
import { resetSettings } from "./settings";
import { processSyncQueue, setupNetworkListeners } from "./sync-replay";
import { setTitle } from "./title-bar";
import { showToast } from "./toast";
import { updateHeaderUserDisplay } from "./user-display";
import { readStorage, STORAGE_KEYS, writeStorage } from "./web-storage";
import { loadAllData } from "./working-lists";
import { updateOfflineStatus } from "./offline-status";

// The frame shows at once: the user may start working before the lists
// arrive, which fill it as they come.
function revealFrame(): void {
  document.getElementById("login-screen")?.setAttribute("hidden", "");
  document.getElementById("app")?.removeAttribute("hidden");
}

export function initializeAppWithUser(user: User): void {
  setCurrentUser(user);

  const previousBusiness = readStorage(STORAGE_KEYS.businessId);
  if (previousBusiness && previousBusiness !== user.business_id) forgetSavedBar();
  writeStorage(STORAGE_KEYS.businessId, user.business_id);
  // A till shared with another business keeps none of its data.
  forgetOtherBusinesses(user.business_id).catch((error) =>
    console.warn("Forgetting another business's copies failed", error),
  );

  resetSettings();
  // A page opened before the business's settings arrive was drawn with the
  // defaults (the currency, say): it is drawn again with them.
  if (user.id && user.id !== "0") {
    void loadSettingsFromServer().then(() => redrawIfShown(currentPage));
  }
  if (user.business_name) setTitle(user.business_name);

  revealFrame();
  const role = roleOf(user.role);
  setBars([]);
  setCurrentBar(null);
  updateHeaderUserDisplay();
  applyRolePermissions();
  setupNavigation();
  setupModalHandlers();
  setupNetworkListeners();

  // The frame is usable before the lists arrive: a page the user opened
  // meanwhile stays and is drawn again with them; otherwise the POS page.
  const shownBeforeData = pagesShown();
  void loadAllData().then(() => {
    setupBarSelector();
    if (pagesShown() === shownBeforeData) {
      highlightNavItem("pos");
      showPage("pos");
    } else {
      redrawIfShown(currentPage);
    }
    // Written once the lists are in, so that it does not hold one of them
    // back: the browser sends only six requests at a time to the service.
    void logActivity(`Logged in as ${role?.name ?? user.role}`, "user", user.id, user.name);
    void connectSSE();
    updateOfflineStatus();
    // Writes queued in an earlier session go out as soon as possible.
    void processSyncQueue();
  });

  showToast(`Welcome back, ${user.name}!`, "success");
}
