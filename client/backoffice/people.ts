// The back office's people and places: the customers page, and the staff
// and bars sections of the settings page, set up once for the page.
import "../styles/back-office-people.css";

import { fetchBars, fetchUsers } from "../core/api";
import { setupBarSelector } from "../core/bars";
import { currentBarId } from "../core/current-bar";
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { setBars } from "../core/list-state";
import { registerPage } from "../core/navigation";
import { registerSettingsSection } from "../core/settings-page";
import { onSignOut } from "../core/sign-out";
import { loadAllData } from "../core/working-lists";
import {
  deleteBar,
  renderBarsList,
  saveBar,
  setupBarForm,
  showAddBarModal,
  showEditBarModal,
} from "./bars-section";
import { setupCustomerForm } from "./customer-form";
import { renderCustomersPage } from "./customers-page";
import {
  changeUserRole,
  deleteUser,
  renderUsersList,
  saveUser,
  setTeamUsers,
  setupUserForm,
  showAddUserModal,
} from "./staff-section";

// Reads the accounts and the bars afresh and draws both lists.
export async function loadUsers(): Promise<void> {
  setTeamUsers(await fetchUsers());
  renderUsersList();
  setBars(await fetchBars());
  renderBarsList();
}

async function afterUserChange(changed: Promise<boolean>): Promise<void> {
  if (await changed) await loadUsers();
}

// A changed bar list shows in the title bar's selector at once. A deleted
// current bar gives way to the first bar left, as a later start would do,
// so that no sale is rung up against a bar that no longer exists.
async function afterBarChange(changed: Promise<boolean>, removedBarId?: string): Promise<void> {
  if (!(await changed)) return;
  await loadUsers();
  if (removedBarId !== undefined && removedBarId === currentBarId) await loadAllData();
  setupBarSelector();
}

function drawUsersSection(container: HTMLElement): void {
  setHtml(
    container,
    html`<button type="button" class="btn btn-primary btn-small" data-action="add-user">
        + Add User
      </button>
      <div class="team-list" id="users-list"></div>`,
  );
  bindActions(container, {
    "add-user": () => showAddUserModal(),
    "delete-user": (button) => void afterUserChange(deleteUser(button.dataset.userId!)),
  });
  bindActions(
    container,
    {
      role: (select) =>
        void afterUserChange(
          changeUserRole(select.dataset.userId!, (select as HTMLSelectElement).value),
        ),
    },
    "change",
  );
  void loadUsers();
}

function drawBarsSection(container: HTMLElement): void {
  setHtml(
    container,
    html`<button type="button" class="btn btn-primary btn-small" data-action="add-bar">
        + Add Bar
      </button>
      <div class="team-list" id="bars-list"></div>`,
  );
  bindActions(container, {
    "add-bar": () => showAddBarModal(),
    "edit-bar": (button) => showEditBarModal(button.dataset.barId!),
    "delete-bar": (button) =>
      void afterBarChange(deleteBar(button.dataset.barId!), button.dataset.barId!),
  });
  // The bars already loaded show at once; the users section reads both afresh.
  renderBarsList();
}

export function setupBackOfficePeople(): void {
  registerPage("customers", { show: renderCustomersPage });
  setupCustomerForm();
  setupUserForm(() => void afterUserChange(saveUser()));
  setupBarForm(() => void afterBarChange(saveBar()));
  registerSettingsSection("users-section", drawUsersSection);
  registerSettingsSection("bars-section", drawBarsSection);
  onSignOut(() => setTeamUsers([]));
}
