/*
 * Carries a request from its checked inputs to its announced changes. A write first passes
 * begin_write(), which opens the transaction and may end the request with an earlier answer.
 * Changes then gather in one list through publish(), and send_changes() hands that list to the
 * peers and to the work queued for after the commit.
 */
#include "api/call.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/query.h"
#include "idempotency/idempotent_answers.h"
#include "peers/shared_changes.h"

namespace tapro {

std::string Call::path_id(const std::string& name, const std::string& what) const {
  const auto found = params.find(name);
  if (found == params.end() || !is_valid_id(found->second)) throw not_found(what);
  return found->second;
}

const nlohmann::json& Call::json() const {
  if (!parsed_body) parsed_body = parse_body_json(request.body());
  return *parsed_body;
}

std::optional<std::string> Call::query(std::string_view name) const {
  return query_value(request.target(), name);
}

// A second call does nothing. The key is looked up inside the transaction, and a kept answer
// leaves by exception, so the handler's own writes never run again.
void Call::begin_write() {
  if (transaction) return;
  transaction.emplace(db);
  if (reads_ahead) {
    try {
      (*reads_ahead)(*this);
    } catch (const std::exception&) {
      // Only a head start: the handler reads again and meets the same fault.
    }
  }
  if (idempotency_key.empty()) return;
  if (auto kept = kept_answer(db, {session.business_id, session.user_id}, idempotency_key,
                              {request, body_hash}, now)) {
    throw KeptAnswer{std::move(*kept)};
  }
}

void Call::publish(nlohmann::json event) {
  share(change::event(session.business_id, std::move(event)));
}

void Call::send_changes() {
  if (changes.empty()) return;
  db.notify_peers(peer_notice(context.instance_id, changes));
  after_commit.push_back([&context = context, changes = std::move(changes)] {
    for (const auto& change : changes) apply_change(context, change);
  });
  // A moved-from vector has no promised content, so it is emptied explicitly.
  changes.clear();
}

}  // namespace tapro
