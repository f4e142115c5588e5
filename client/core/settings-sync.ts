// Loading the business's settings at sign-in (their last copy while the
// service cannot be reached).
import type { Setting } from "../records/setting";
import { setTitle } from "./title-bar";
import { setupBarSelector } from "./bars";
import { readThroughCache } from "./list-cache";
import { applySettingRecords, settings } from "./settings";

export async function loadSettingsFromServer(): Promise<void> {
  try {
    const records = await readThroughCache<Setting[]>("/settings");
    if (!Array.isArray(records) || records.length === 0) return;
    applySettingRecords(records);
    setupBarSelector();
    if (settings.businessName) setTitle(settings.businessName);
  } catch (error) {
    console.error("Loading the settings failed", error);
  }
}
