// The business's settings (`settings`): defaults until loaded at sign-in,
// changed one key at a time from the settings page.
import type { Setting } from "../records/setting";
import { platformTimeZone } from "./timezones";

export interface Settings {
  timezone: string;
  currency: string;
  supervisorPasswordRequired: boolean;
  // Whether the business has a supervisor password; the password itself
  // never leaves the service.
  supervisorPasswordSet: boolean;
  tabAddPermission: string;
  paymentMethods: string[];
  businessName: string;
  businessAddress: string;
  businessEmail: string;
  businessPhone: string;
}

export function defaultSettings(): Settings {
  return {
    timezone: platformTimeZone(),
    currency: "USD",
    supervisorPasswordRequired: false,
    supervisorPasswordSet: false,
    tabAddPermission: "anyone",
    paymentMethods: ["cash", "card", "airtel_money"],
    businessName: "Tapro Bar",
    businessAddress: "Main Street, City",
    businessEmail: "",
    businessPhone: "+265 999 999 999",
  };
}

export const settings: Settings = defaultSettings();

export function resetSettings(): void {
  Object.assign(settings, defaultSettings());
}

// The one way other modules change a setting in the page.
export function updateSettings(changes: Partial<Settings>): void {
  Object.assign(settings, changes);
}

type TextField =
  | "timezone"
  | "currency"
  | "tabAddPermission"
  | "businessName"
  | "businessAddress"
  | "businessEmail"
  | "businessPhone";

// Stored key of each text field.
const TEXT_KEYS: Record<string, TextField> = {
  timezone: "timezone",
  currency: "currency",
  tab_add_permission: "tabAddPermission",
  businessName: "businessName",
  businessAddress: "businessAddress",
  businessEmail: "businessEmail",
  businessPhone: "businessPhone",
};

// Applies stored records in order; an unparsable payment-methods value
// throws, leaving the records before it applied.
export function applySettingRecords(records: Setting[]): void {
  for (const { key, value } of records) {
    if (Object.hasOwn(TEXT_KEYS, key)) settings[TEXT_KEYS[key]] = value;
    else if (key === "supervisorPasswordRequired")
      settings.supervisorPasswordRequired = value === "true";
    else if (key === "supervisorPasswordSet") settings.supervisorPasswordSet = value === "true";
    else if (key === "paymentMethods")
      settings.paymentMethods = value === "" ? [] : JSON.parse(value);
  }
}
