// Entry point of the operator console (admin.html).
import "../client/styles/theme.css";
import "../client/styles/toasts.css";
import "./console.css";

import { bindActions } from "../client/core/delegated-actions";
import {
  drawBusinesses,
  loadBusinesses,
  saveBusiness,
  showCreateBusiness,
  showEditBusiness,
  toggleBusiness,
} from "./businesses";
import { newBusinessDefaults } from "./console-state";
import { loadDashboard } from "./dashboard";
import { setupDialog } from "./dialogs";
import { readToken } from "./operator-token";
import { handlePasswordChange } from "./password";
import { deletePlan, loadPlans, savePlan, showCreatePlan, showEditPlan } from "./plans";
import { openSection, registerSectionLoader, type SectionKey } from "./sections";
import { handleSignIn, signOut, startSession } from "./session";
import { drawUsers, loadUsers, viewBusiness } from "./users";

function onSubmit(id: string, handler: () => Promise<void>): void {
  document.getElementById(id)!.addEventListener("submit", (event) => {
    event.preventDefault();
    void handler();
  });
}

registerSectionLoader("dashboard", loadDashboard);
registerSectionLoader("businesses", loadBusinesses);
registerSectionLoader("users", loadUsers);
registerSectionLoader("plans", async () => void (await loadPlans()));

bindActions(document.getElementById("dashboard-view")!, {
  "open-section": (target, event) => {
    event.preventDefault();
    const fromNav = target.classList.contains("nav-item");
    openSection(target.dataset.section as SectionKey, fromNav ? target : null);
  },
  "sign-out": () => void signOut(),
  "create-business": () => void showCreateBusiness(),
  "edit-business": (target) => void showEditBusiness(target.dataset.id!),
  "toggle-business": (target) =>
    void toggleBusiness(target.dataset.id!, target.dataset.activate === "true"),
  "view-business": (target) => viewBusiness(target.dataset.businessId!),
  "create-plan": showCreatePlan,
  "edit-plan": (target) => void showEditPlan(target.dataset.id!),
  "delete-plan": (target) => void deletePlan(target.dataset.id!),
});

document.getElementById("business-search")!.addEventListener("input", drawBusinesses);
document.getElementById("user-search")!.addEventListener("input", drawUsers);
document.getElementById("default-owner-password")!.addEventListener("input", (event) => {
  newBusinessDefaults.ownerPassword = (event.target as HTMLInputElement).value;
});
document
  .getElementById("owner-default-form")!
  .addEventListener("submit", (event) => event.preventDefault());

setupDialog("business-dialog");
setupDialog("plan-dialog");
onSubmit("sign-in-form", handleSignIn);
onSubmit("password-form", handlePasswordChange);
onSubmit("business-form", saveBusiness);
onSubmit("plan-form", savePlan);

startSession(readToken() !== null);
