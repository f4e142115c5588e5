// One recorded action of the activity log, as the service lists it.
export interface AuditLogEntry {
  id?: string;
  user_id?: string | null;
  user_name?: string | null;
  action?: string | null;
  entity_type?: string | null;
  entity_id?: string | null;
  details?: string | null;
  bar_id?: string | null;
  created_at?: string | null;
}
