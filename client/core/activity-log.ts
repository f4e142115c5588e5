// Writes what users do to the service's activity log. Never fails towards
// its caller, and callers do not wait for it.
import { currentBarId } from "./current-bar";
import { fetchAPI } from "./service-client";
import { currentUser } from "./session-state";

export function logActivity(action: string, entityType: string, entityId = "", details = ""): void {
  if (!currentUser) return;
  const entry = {
    user_id: currentUser.id,
    user_name: currentUser.name,
    action,
    entity_type: entityType,
    entity_id: entityId,
    details,
    bar_id: currentBarId,
  };
  fetchAPI("/audit-logs", { method: "POST", body: JSON.stringify(entry) }).catch((error) =>
    console.warn("Activity entry not recorded", error),
  );
}
