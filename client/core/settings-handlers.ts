// Changes made on the settings page: each changes `settings` at once and
// saves one key. Only the business details wait for the save.
import { setTitle } from "./title-bar";
import { saveSetting } from "./api";
import { setupBarSelector } from "./bars";
import { currencies } from "./currency";
import { currentPage, showPage } from "./navigation";
import { supervisorPasswordProblem } from "./password-rules";
import { failureText } from "./request-error";
import { settings, updateSettings } from "./settings";
import { updateSettingsDisplay } from "./settings-clock";
import { showToast } from "./toast";

function saveInBackground(key: string, value: string): void {
  saveSetting(key, value).catch((error) =>
    console.error(`Saving the setting ${key} failed`, error),
  );
}

export function updateCurrency(code: string): void {
  updateSettings({ currency: code });
  saveInBackground("currency", code);
  const name = currencies.find((currency) => currency.code === code)?.name ?? code;
  showToast(`Currency set to ${name}`, "success");
  showPage(currentPage);
}

export function updateTimezone(tz: string): void {
  updateSettings({ timezone: tz });
  saveInBackground("timezone", tz);
  showToast(`Timezone set to ${tz}`, "success");
  updateSettingsDisplay();
}

export function toggleSupervisorPassword(enabled: boolean): void {
  updateSettings({ supervisorPasswordRequired: enabled });
  saveInBackground("supervisorPasswordRequired", String(enabled));
  showToast(enabled ? "Supervisor password required" : "Supervisor password disabled", "success");
  const group = document.getElementById("supervisor-password-group");
  if (group) group.hidden = !enabled;
}

// The password goes to the service and is never kept in the page; an
// empty one removes it.
export async function updateSupervisorPassword(password: string): Promise<void> {
  const field = document.getElementById("supervisor-password") as HTMLInputElement | null;
  if (field) field.value = "";
  const problem = supervisorPasswordProblem(password);
  if (problem) {
    showToast(problem, "error");
    return;
  }
  try {
    await saveSetting("supervisorPassword", password);
  } catch (error) {
    console.error("Saving the supervisor password failed", error);
    showToast(`Failed to save the supervisor password: ${failureText(error)}`, "error");
    return;
  }
  const set = password !== "";
  updateSettings({ supervisorPasswordSet: set });
  const state = document.getElementById("supervisor-password-state");
  if (state) {
    state.textContent = set
      ? "A supervisor password is set."
      : "No supervisor password is set yet.";
  }
  showToast(set ? "Supervisor password updated" : "Supervisor password removed", "success");
}

export function updateTabAddPermission(value: string): void {
  updateSettings({ tabAddPermission: value });
  saveInBackground("tab_add_permission", value);
  showToast("Tab permissions updated", "success");
}

export function togglePaymentMethod(method: string, enabled: boolean): void {
  const methods = settings.paymentMethods;
  if (!enabled) updateSettings({ paymentMethods: methods.filter((item) => item !== method) });
  else if (!methods.includes(method)) updateSettings({ paymentMethods: [...methods, method] });
  saveInBackground("paymentMethods", JSON.stringify(settings.paymentMethods));
  showToast("Payment methods updated", "success");
}

type BusinessKey = "businessName" | "businessAddress" | "businessEmail" | "businessPhone";

export async function updateBusinessSetting(key: string, value: string): Promise<void> {
  try {
    await saveSetting(key, value);
  } catch (error) {
    console.error(`Saving the setting ${key} failed`, error);
    showToast("Failed to save setting", "error");
    return;
  }
  if (key in settings) updateSettings({ [key as BusinessKey]: value });
  showToast("Business setting updated", "success");
  if (key === "businessName") setTitle(value);
  setupBarSelector();
}
