// The "Team Members" section of the settings page: the business's sign-in
// accounts (`teamUsers`), adding one (modal `user-modal`), changing a role
// and deleting one. Each operation answers whether the lists need reading
// again.
import { createUser, deleteUser as removeUser, updateUser } from "../core/api";
import { html, setHtml, type SafeHtml } from "../core/html";
import { ACCOUNT_PASSWORD_HINT, accountPasswordProblem } from "../core/password-rules";
import { hideModal, showModal } from "../core/modals";
import { failureText } from "../core/request-error";
import { currentUser } from "../core/session-state";
import { showToast } from "../core/toast";
import { initialOf, nameOf } from "./customer-rules";
import { newUserFields, ROLE_OPTIONS, roleBadge, userDetail, type TeamUser } from "./staff-rules";

export let teamUsers: TeamUser[] = [];

export function setTeamUsers(list: TeamUser[]): void {
  teamUsers = list;
}

const field = (id: string) => document.getElementById(`user-form-${id}`) as HTMLInputElement;
let saving = false;

function roleControls(user: TeamUser): SafeHtml {
  const badge = roleBadge(user.role);
  const badgeMarkup = badge ? html`<span class="role-tag role-${user.role}">${badge}</span>` : "";
  // One's own role and account stay as they are: an administrator cannot
  // lock themselves out, and so the business always keeps one.
  if (user.id === currentUser?.id) {
    return html`${badgeMarkup}<span class="muted">Cannot delete yourself</span>`;
  }
  return html`${badgeMarkup}
    <select class="role-select" data-action="role" data-user-id="${user.id}" aria-label="Role">
      ${ROLE_OPTIONS.map(
        ([value, label]) =>
          html`<option value="${value}" ${value === user.role ? html`selected` : ""}>${label}</option>`,
      )}
    </select>
    <button type="button" class="btn btn-small btn-danger" data-action="delete-user" data-user-id="${user.id}" title="Delete User">
      🗑️
    </button>`;
}

function userRow(user: TeamUser): SafeHtml {
  return html`<div class="team-row" data-user-id="${user.id}">
    <span class="avatar">${initialOf(user.name)}</span>
    <div class="team-row-name">
      <strong>${nameOf(user)}</strong>
      <div class="muted">${userDetail(user)}</div>
    </div>
    <div class="team-row-actions">${roleControls(user)}</div>
  </div>`;
}

export function renderUsersList(): void {
  const list = document.getElementById("users-list");
  if (!list) return;
  setHtml(
    list,
    teamUsers.length === 0
      ? html`<p class="muted">No team members yet</p>`
      : html`${teamUsers.map(userRow)}`,
  );
}

export function showAddUserModal(): void {
  for (const id of ["name", "username", "password"]) field(id).value = "";
  field("role").value = "bartender";
  document.getElementById("user-modal-title")!.textContent = "Add User";
  void showModal("user");
}

export async function saveUser(): Promise<boolean> {
  if (saving) return false;
  const fields = newUserFields({
    name: field("name").value,
    username: field("username").value,
    password: field("password").value,
    role: field("role").value,
  });
  if (!fields) {
    showToast("Please fill in all required fields", "error");
    return false;
  }
  const problem = accountPasswordProblem(fields.password);
  if (problem) {
    showToast(problem, "error");
    return false;
  }
  saving = true;
  try {
    await createUser(fields);
  } catch (error) {
    showToast(`Failed to create user: ${failureText(error)}`, "error");
    return false;
  } finally {
    saving = false;
  }
  field("password").value = "";
  showToast("User created", "success");
  hideModal("user");
  return true;
}

export async function changeUserRole(userId: string, role: string): Promise<boolean> {
  try {
    await updateUser(userId, { role });
  } catch (error) {
    showToast(`Failed to change the role: ${failureText(error)}`, "error");
    // The list is read again, so the drop-down shows the role kept.
    return true;
  }
  showToast(`Role changed to ${roleBadge(role) ?? role}`, "success");
  return true;
}

export async function deleteUser(userId: string): Promise<boolean> {
  if (!confirm("Are you sure you want to delete this user?")) return false;
  if (userId === currentUser?.id) {
    showToast("You cannot delete yourself", "error");
    return false;
  }
  try {
    await removeUser(userId);
  } catch (error) {
    showToast(`Failed to delete user: ${failureText(error)}`, "error");
    return false;
  }
  showToast("User deleted", "success");
  return true;
}

export function setupUserForm(save: () => void): void {
  setHtml(
    document.getElementById("user-modal-body")!,
    html`<label for="user-form-name">Name *</label>
      <input id="user-form-name" type="text" placeholder="Full name" />
      <label for="user-form-username">Username *</label>
      <input id="user-form-username" type="text" placeholder="Username" autocomplete="off" />
      <label for="user-form-password">Password *</label>
      <input id="user-form-password" type="password" placeholder="Password" autocomplete="new-password" />
      <p class="hint">${ACCOUNT_PASSWORD_HINT}</p>
      <label for="user-form-role">Role</label>
      <select id="user-form-role">
        ${ROLE_OPTIONS.map(([value, label]) => html`<option value="${value}">${label}</option>`)}
      </select>`,
  );
  setHtml(
    document.getElementById("user-modal-footer")!,
    html`<button type="button" class="btn" data-close-modal="user">Cancel</button>
      <button type="button" class="btn btn-primary" id="user-form-save">Save User</button>`,
  );
  field("save").addEventListener("click", save);
}
