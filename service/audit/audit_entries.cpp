/*
 * Inserts one audit_logs row, taking the business and user from the session and the time from the
 * call, so an AuditEntry can't choose whose action it records.
 */
#include "audit/audit_entries.h"

#include "api/ids.h"

namespace tapro {

std::string record_audit_entry(Call& call, const AuditEntry& entry) {
  std::string id = new_uuid();
  call.db.execute(
      "INSERT INTO audit_logs (business_id, id, user_id, user_name, action, entity_type, "
      "entity_id, details, bar_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {call.session.business_id, id, call.session.user_id, call.session.name, entry.action,
       entry.entity_type, entry.entity_id, entry.details, entry.bar_id, call.now_text()});
  return id;
}

}  // namespace tapro
