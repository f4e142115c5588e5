// The Reports and Activity pages and the Settings page's data backup, set
// up once for the page.
import "../styles/reports.css";
import { setupBackupSection } from "../backoffice/backup-section";
import { registerPage } from "../core/navigation";
import { showActivityPage } from "./activity-page";
import { showReportsPage } from "./reports-page";

export function setupReports(): void {
  registerPage("reports", { show: showReportsPage });
  registerPage("activity", { show: showActivityPage });
  setupBackupSection();
}
