// Writing one activity-log entry in the name of the signed-in user, as the
// tills do through POST /audit-logs and as the service does for what it
// must log itself (price overrides).
#pragma once

#include <string>

#include "api/call.h"

namespace tapro {

struct AuditEntry {
  std::string action;
  std::string entity_type;
  std::string entity_id;
  std::string details;
  Value bar_id = nullptr;  // kept as given: a bar of the business, a reserved id or null
};

// Stores `entry` as made now by the caller; answers its id.
std::string record_audit_entry(Call& call, const AuditEntry& entry);

}  // namespace tapro
