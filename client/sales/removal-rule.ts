// Who may take back what has been rung up (a tab order or a walk-in cart
// line): administrators and supervisors at once; bartenders and servers at
// once, or after a supervisor's approval while the business requires one;
// nobody else.
import { can } from "../core/roles";
import { currentUser } from "../core/session-state";
import { settings } from "../core/settings";
import { showToast } from "../core/toast";
import { showSupervisorPasswordModal } from "./supervisor-approval";

// `remove` receives the approval token when one was asked for, else null.
export function requestRemoval(remove: (approvalToken: string | null) => void): void {
  const role = currentUser?.role;
  if (can(role, "canRemoveItems")) return remove(null);
  if (role === "bartender" || role === "server") {
    if (settings.supervisorPasswordRequired) return showSupervisorPasswordModal(remove);
    return remove(null);
  }
  showToast("You do not have permission to remove items", "error");
}
