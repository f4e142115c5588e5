// What a committed write changes in the memory of every service instance on
// its database: events for the open streams, kept list answers and cached
// sessions that are now out of date, streams whose sign-in ended. A write
// records them as it goes; at its commit they are sent to the other
// instances inside the same transaction (so they hear of exactly the writes
// that committed) and applied here once the commit is done. Each change is a
// small JSON object, so that many fit in one notification.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "api/service_context.h"

namespace tapro {

namespace change {
nlohmann::json event(const std::string& business_id, nlohmann::json event);
nlohmann::json lists_changed(const std::string& business_id);
nlohmann::json sessions_changed();
nlohmann::json user_ended(const std::string& user_id);
// Every sign-in of the user but `kept_sign_in_id` (empty: none kept).
nlohmann::json other_sign_ins_ended(const std::string& user_id, const std::string& kept_sign_in_id);
nlohmann::json sign_in_ended(const std::string& sign_in_id);
nlohmann::json business_ended(const std::string& business_id);
}  // namespace change

// The notification of one write's changes, marked with the instance that
// made them; and the changes of a notification made by another instance
// (none for its own, or one that does not parse).
std::string peer_notice(const std::string& instance_id, const std::vector<nlohmann::json>& changes);
std::vector<nlohmann::json> changes_from_peer(const std::string& instance_id,
                                              std::string_view notice);

// Carries out one change in this instance; a change it does not know is
// left alone, so an older instance beside a newer one keeps working.
void apply_change(ServiceContext& context, const nlohmann::json& change);

// After a gap in what it heard from the others (a lost connection), this
// instance forgets everything it may have kept too long.
void forget_everything_kept(ServiceContext& context);

}  // namespace tapro
