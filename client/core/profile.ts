// The signed-in user's own name and password, from the settings page.
import { API_BASE } from "./service-url";
import { currentUser } from "./session-state";
import { showToast } from "./toast";
import { getAccessToken } from "./tokens";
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
  if (!currentUser) return;
  try {
    const response = await fetch(`${API_BASE}/users/${currentUser.id}`, {
      method: "PUT",
      headers: {
        "Content-Type": "application/json",
        Authorization: `Bearer ${await getAccessToken()}`,
      },
      body: JSON.stringify(password ? { name, password } : { name }),
    });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
  } catch (error) {
    console.error("Profile update failed", error);
    showToast("Failed to update profile", "error");
    return;
  }
  currentUser.name = name;
  for (const id of ["profile-password", "profile-password-confirm"]) {
    const field = input(id);
    if (field) field.value = "";
  }
  showToast("Profile updated successfully", "success");
  updateHeaderUserDisplay();
}
