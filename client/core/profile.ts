// The signed-in user's own name and password, from the settings page.
import { updateUser } from "./api";
import { accountPasswordProblem } from "./password-rules";
import { failureText } from "./request-error";
import { currentUser, renameCurrentUser } from "./session-state";
import { showToast } from "./toast";
import { updateHeaderUserDisplay } from "./user-display";

function input(id: string): HTMLInputElement | null {
  return document.getElementById(id) as HTMLInputElement | null;
}

export async function updateProfile(): Promise<void> {
  const name = input("profile-name")?.value.trim() ?? "";
  const password = input("profile-password")?.value ?? "";
  const confirmation = input("profile-password-confirm")?.value ?? "";
  if (!name) {
    showToast("Please enter your name", "error");
    return;
  }
  if (password !== confirmation) {
    showToast("Passwords do not match", "error");
    return;
  }
  // An empty password keeps the current one.
  const problem = password ? accountPasswordProblem(password) : null;
  if (problem) {
    showToast(problem, "error");
    return;
  }
  if (!currentUser) return;
  try {
    await updateUser(currentUser.id, password ? { name, password } : { name });
  } catch (error) {
    console.error("Profile update failed", error);
    showToast(`Failed to update profile: ${failureText(error)}`, "error");
    return;
  }
  renameCurrentUser(name);
  for (const id of ["profile-password", "profile-password-confirm"]) {
    const field = input(id);
    if (field) field.value = "";
  }
  showToast("Profile updated successfully", "success");
  updateHeaderUserDisplay();
}
