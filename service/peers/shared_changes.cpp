/*
 * Builds, wraps, unwraps and carries out the JSON changes that instances send each other. Each
 * builder tags its object with a kind under "change"; peer_notice adds the sender's id,
 * changes_from_peer takes the list out again and apply_change picks the action by kind. The kinds
 * and field names are repeated as plain strings on both sides, so a builder and its branch in
 * apply_change must be altered together.
 */
#include "peers/shared_changes.h"

namespace tapro {
namespace change {

nlohmann::json event(const std::string& business_id, nlohmann::json event) {
  return {{"change", "event"}, {"business_id", business_id}, {"event", std::move(event)}};
}

nlohmann::json lists_changed(const std::string& business_id) {
  return {{"change", "lists"}, {"business_id", business_id}};
}

// Carries no id, so the receiving instance drops all its cached sessions, not just those of one
// user or business.
nlohmann::json sessions_changed() { return {{"change", "sessions"}}; }

nlohmann::json user_ended(const std::string& user_id) {
  return {{"change", "user_ended"}, {"user_id", user_id}};
}

nlohmann::json other_sign_ins_ended(const std::string& user_id,
                                    const std::string& kept_sign_in_id) {
  return {{"change", "other_sign_ins_ended"}, {"user_id", user_id}, {"kept", kept_sign_in_id}};
}

nlohmann::json sign_in_ended(const std::string& sign_in_id) {
  return {{"change", "sign_in_ended"}, {"sign_in_id", sign_in_id}};
}

nlohmann::json business_ended(const std::string& business_id) {
  return {{"change", "business_ended"}, {"business_id", business_id}};
}

}  // namespace change

std::string peer_notice(const std::string& instance_id,
                        const std::vector<nlohmann::json>& changes) {
  return nlohmann::json{{"from", instance_id}, {"changes", changes}}.dump();
}

std::vector<nlohmann::json> changes_from_peer(const std::string& instance_id,
                                              std::string_view notice) {
  // The false turns parse exceptions off: malformed text gives a discarded value, which is not an
  // object and so ends in the empty list. The "from" test is needed because the listening
  // connection also receives this instance's own notifications, whose changes would otherwise be
  // applied twice.
  const auto parsed = nlohmann::json::parse(notice, nullptr, false);
  if (!parsed.is_object() || parsed.value("from", std::string()) == instance_id ||
      !parsed.contains("changes") || !parsed["changes"].is_array()) {
    return {};
  }
  return parsed["changes"].get<std::vector<nlohmann::json>>();
}

void apply_change(ServiceContext& context, const nlohmann::json& change) {
  // A missing field reads as an empty text, so a change without a kind matches no branch below and
  // does nothing.
  const auto text = [&](const char* field) { return change.value(field, std::string()); };
  const std::string kind = text("change");
  if (kind == "event") {
    context.events.publish(text("business_id"), change.value("event", nlohmann::json::object()));
  } else if (kind == "lists") {
    context.list_answers.forget_business(text("business_id"));
  } else if (kind == "sessions") {
    context.sessions.forget_all();
  } else if (kind == "user_ended") {
    context.events.close_user(text("user_id"));
  } else if (kind == "other_sign_ins_ended") {
    context.events.close_other_sign_ins(text("user_id"), text("kept"));
  } else if (kind == "sign_in_ended") {
    context.events.close_sign_in(text("sign_in_id"));
  } else if (kind == "business_ended") {
    context.events.close_business(text("business_id"));
  }
}

// Clears the two caches but leaves the open streams alone; PeerListener::run ends those itself
// right afterwards.
void forget_everything_kept(ServiceContext& context) {
  context.sessions.forget_all();
  context.list_answers.forget_all();
}

}  // namespace tapro
