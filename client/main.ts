// Entry point of the POS page.
import "./core/fonts";
import "./styles/theme.css";
import "./styles/login.css";
import "./styles/frame.css";
import "./styles/overlays.css";
import "./styles/settings.css";

import { registerPage } from "./core/navigation";
import { renderSettingsPage } from "./core/settings-page";
import { init } from "./core/sign-in";
import { setupTitleBar } from "./core/title-bar";
import { registerWindowFunctions } from "./core/window-bindings";

registerPage("settings", { show: renderSettingsPage });
registerWindowFunctions();
setupTitleBar();
init();
