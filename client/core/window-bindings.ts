// The functions the page's markup and other pages call by name.
import { logActivity } from "./activity-log";
import { switchBar } from "./bars";
import { formatCurrency } from "./currency";
import { fetchAPI } from "./service-client";
import { hideModal, showModal } from "./modals";
import { showPage, toggleMobileMenu } from "./navigation";
import { updateProfile } from "./profile";
import { renderSettingsPage } from "./settings-page";
import {
  togglePaymentMethod,
  toggleSupervisorPassword,
  updateBusinessSetting,
  updateCurrency,
  updateSupervisorPassword,
  updateTabAddPermission,
  updateTimezone,
} from "./settings-handlers";
import { handleSignup, performLogin, switchAuthTab } from "./sign-in";
import { logout } from "./sign-out";
import { showToast } from "./toast";
import { updateHeaderUserDisplay } from "./user-display";

export function registerWindowFunctions(): void {
  Object.assign(window, {
    fetchAPI,
    formatCurrency,
    handleSignup,
    hideModal,
    logActivity,
    logout,
    performLogin,
    renderSettingsPage,
    showModal,
    showPage,
    showToast,
    switchAuthTab,
    switchBar,
    toggleMobileMenu,
    togglePaymentMethod,
    toggleSupervisorPassword,
    updateBusinessSetting,
    updateCurrency,
    updateHeaderUserDisplay,
    updateProfile,
    updateSupervisorPassword,
    updateTabAddPermission,
    updateTimezone,
  });
}
