// Entry point of the POS page.
import "./core/fonts.css";
import "./styles/theme.css";
import "./styles/login.css";
import "./styles/frame.css";
import "./styles/overlays.css";
import "./styles/toasts.css";
import "./styles/settings.css";
import "./styles/sales-floor.css";
import "./styles/sales-modals.css";
import "./styles/receipt.css";
import "./styles/scanner.css";
import "./styles/warehouse.css";
import "./styles/catalogue.css";

import { onConnectivityChange } from "./core/connectivity";
import { exposeCore } from "./core/core-handle";
import { oldestCopyShown } from "./core/list-cache";
import { registerPage } from "./core/navigation";
import { setupOfflineStatus } from "./core/offline-status";
import { onSessionEnd } from "./core/session-end";
import { currentUser } from "./core/session-state";
import { renderSettingsPage } from "./core/settings-page";
import { loadSettingsFromServer } from "./core/settings-sync";
import { init } from "./core/sign-in";
import { logout } from "./core/sign-out";
import { onReplayApplied } from "./core/sync-replay";
import { setupTitleBar } from "./core/title-bar";
import { loadAllData } from "./core/working-lists";
import { setupCatalogue } from "./backoffice";
import { setupSalesFloor } from "./sales";
import { setupBackOfficePeople } from "./backoffice/people";
import { setupWarehouse } from "./backoffice/warehouse";
import { setupReports } from "./reports";

// A session the service refused ends in the sign-out.
onSessionEnd(logout);
// Writes that reached the service, or a service that answers again while
// the lists shown are old copies: read the lists afresh.
onReplayApplied(() => void loadAllData());
onConnectivityChange((reachable) => {
  if (!reachable || !currentUser || oldestCopyShown() === null) return;
  void loadAllData();
  void loadSettingsFromServer();
});

registerPage("settings", { show: renderSettingsPage });
setupSalesFloor();
setupBackOfficePeople();
setupWarehouse();
setupCatalogue();
setupReports();
exposeCore();
setupTitleBar();
setupOfflineStatus();
init();
