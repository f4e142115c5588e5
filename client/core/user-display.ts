// The signed-in user in the title bar: avatar letter, name and role badge.
import { roleOf, UNKNOWN_ROLE_COLOR } from "./roles";
import { currentUser } from "./session-state";

export function updateHeaderUserDisplay(): void {
  const avatar = document.getElementById("user-avatar");
  const name = document.getElementById("user-name");
  const badge = document.getElementById("user-role");
  if (!avatar || !name || !badge) return;
  const role = roleOf(currentUser?.role);
  const userName = currentUser?.name || "";
  avatar.textContent = userName.charAt(0) || "U";
  avatar.style.background = role?.color ?? UNKNOWN_ROLE_COLOR;
  name.textContent = userName || "User";
  badge.textContent = role?.name ?? currentUser?.role ?? "";
}
