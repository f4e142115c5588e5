// Every business's staff accounts, searchable, each leading to its business.
import { setHtml } from "../client/core/html";
import { searchUsers } from "./business-rules";
import { loaded } from "./console-state";
import { showEditBusiness } from "./businesses";
import { reportFailure } from "./failures";
import { fetchUsers } from "./lists";
import { openSection } from "./sections";
import { tableBody, userRow } from "./table-rows";

export function drawUsers(): void {
  const query = (document.getElementById("user-search") as HTMLInputElement).value;
  setHtml(
    document.getElementById("user-rows")!,
    tableBody(searchUsers(loaded.users, query), userRow, 5, "No users found"),
  );
}

export async function loadUsers(): Promise<void> {
  try {
    await fetchUsers();
  } catch (error) {
    reportFailure("load users", error);
    return;
  }
  (document.getElementById("user-search") as HTMLInputElement).value = "";
  drawUsers();
}

// Opens the Businesses section and, when the user's business is among the
// loaded ones, its form.
export function viewBusiness(businessId: string): void {
  openSection("businesses");
  if (loaded.businesses.some((business) => business.id === businessId)) {
    void showEditBusiness(businessId);
  }
}
