// Writes what users do to the service's activity log. Never fails towards
// its caller; callers need not wait for it (the sign-out does, briefly, so
// that its entry goes out before the sign-in's tokens are revoked).
import { currentBarId } from "./current-bar";
import { fetchAPI } from "./service-client";
import { currentUser } from "./session-state";

export function logActivity(
  action: string,
  entityType: string,
  entityId = "",
  details = "",
): Promise<void> {
  if (!currentUser) return Promise.resolve();
  const entry = {
    user_id: currentUser.id,
    user_name: currentUser.name,
    action,
    entity_type: entityType,
    entity_id: entityId,
    details,
    bar_id: currentBarId,
  };
  return fetchAPI("/audit-logs", { method: "POST", body: JSON.stringify(entry) }).then(
    () => undefined,
    (error) => console.warn("Activity entry not recorded", error),
  );
}
