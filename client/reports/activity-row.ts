// One row of the Activity page: icon badge, who did what, on which record,
// the details and when (as stored, without conversion).
import { html, type SafeHtml } from "../core/html";
import type { AuditLogEntry } from "../records/audit-log";
import { activityIconOf } from "./activity-icons";

export function activityUserName(entry: AuditLogEntry): string {
  if (entry.user_name) return entry.user_name;
  return entry.user_id ? "User" : "System";
}

export function activityMeta(entry: AuditLogEntry): string {
  const type = entry.entity_type ?? "";
  return entry.entity_id ? `${type} ${entry.entity_id.slice(0, 8)}...`.trim() : type;
}

export function activityTime(entry: AuditLogEntry): string {
  return entry.created_at ? entry.created_at.slice(0, 19).replace("T", " ") : "";
}

export function renderActivityRow(entry: AuditLogEntry): SafeHtml {
  const { icon, className } = activityIconOf(entry.action);
  return html`<div class="activity-item">
    <span class="activity-icon activity-${className}">${icon}</span>
    <div class="activity-text">
      <div class="activity-title"><strong>${activityUserName(entry)}</strong> - ${entry.action ?? ""}</div>
      <div class="activity-meta">${activityMeta(entry)}</div>
      ${entry.details ? html`<div class="activity-details">${entry.details}</div>` : ""}
    </div>
    <span class="activity-time">${activityTime(entry)}</span>
  </div>`;
}
