// The dashboard: counts of businesses and users, and the first five
// businesses in the service's order.
import { setHtml } from "../client/core/html";
import { reportFailure } from "./failures";
import { fetchBusinesses, fetchUsers } from "./lists";
import { recentBusinessRow, tableBody } from "./table-rows";

const RECENT_COUNT = 5;

export async function loadDashboard(): Promise<void> {
  try {
    const [businesses, users] = await Promise.all([fetchBusinesses(), fetchUsers()]);
    const set = (id: string, value: number) => {
      document.getElementById(id)!.textContent = String(value);
    };
    set("stat-businesses", businesses.length);
    set("stat-active", businesses.filter((business) => business.is_active).length);
    set("stat-users", users.length);
    setHtml(
      document.getElementById("recent-businesses")!,
      tableBody(businesses.slice(0, RECENT_COUNT), recentBusinessRow, 4, "No businesses yet"),
    );
  } catch (error) {
    reportFailure("load the dashboard", error);
  }
}
