/*
 * Decides which roles need a supervisor's approval and spends the token the request carries,
 * turning one that consume_approval does not accept into a 403.
 */
#include "orders/supervisor_approval.h"

#include "api/api_error.h"
#include "settings/approvals.h"

namespace tapro {

bool is_floor_staff(const Session& session) {
  return session.role == Role::bartender || session.role == Role::server;
}

void require_supervisor_approval(Call& call, const std::string& refusal) {
  const std::string token(call.request["X-Supervisor-Approval"]);
  if (!consume_approval(call.db, call.session.business_id, token, call.now)) {
    throw forbidden(refusal);
  }
}

}  // namespace tapro
