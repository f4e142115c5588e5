/*
 * Rebuilds one tab from its saved list entry and stores it through insert_tab, the same way an
 * opening does. All saved fields are read and checked before the insert, so a bad one stops the
 * restore with nothing stored in the tabs table. Fields that were not saved fall back to defaults:
 * open status, the current time, no pin and zero totals.
 */
#include "tabs/tab_restore.h"

#include "api/api_error.h"
#include "api/clock.h"
#include "api/ids.h"
#include "api/record_ids.h"
#include "bars/bar_ids.h"
#include "http/json.h"
#include "tabs/tab_opening.h"

namespace tapro {
namespace {

// A saved time in the service's own form; nothing when none was saved.
std::optional<std::string> saved_time(const JsonBody& saved, const std::string& field) {
  const auto text = saved.optional_text(field, 40);
  if (!text) return std::nullopt;
  // Parsing and rewriting puts the UTC date in the first ten characters, which the
  // one-open-tab-per-date lookup compares as text.
  return iso_time(client_time(*text, field));
}

std::string saved_status(const JsonBody& saved) {
  std::string status = saved.optional_text("status", 10).value_or("open");
  if (status != "open" && status != "paid") {
    throw bad_request("Field status must be \"open\" or \"paid\"");
  }
  return status;
}

struct Opener {
  std::string id;
  std::string name;
};

// The saved opener when it is still a user of the business, so the sales
// reports keep crediting who really opened the tab; else the restoring user.
Opener saved_opener(Call& call, const JsonBody& saved) {
  if (const auto id = saved.optional_text("opened_by", kMaxIdLength)) {
    const Rows user = call.db.query("SELECT name FROM users WHERE business_id = ? AND id = ?",
                                    {call.session.business_id, *id});
    if (!user.empty()) return {*id, user.front().text(0)};
  }
  return {call.session.user_id, call.session.name};
}

}  // namespace

Response restore_tab(Call& call, const JsonBody& element) {
  const std::string& business_id = call.session.business_id;
  const JsonBody saved = element.required_object("tab");
  const Opener opener = saved_opener(call, saved);
  // The initializers run from top to bottom, so with several bad fields the first one in this
  // order is the one reported.
  Tab tab{.id = claim_record_id(call.db, business_id, saved, "tabs", "tab"),
          .customer_id = saved.required_text("customer_id", kMaxIdLength),
          .bar_id = stored_bar_id(call.db, business_id, saved, "bar_id"),
          .status = saved_status(saved),
          .opened_at = saved_time(saved, "opened_at").value_or(call.now_text()),
          .opened_by = opener.id,
          .opened_by_name = opener.name,
          .pinned = saved.optional_bool("pinned").value_or(false),
          .total_cents = saved.optional_cents("total_amount").value_or(0),
          .paid_cents = saved.optional_cents("paid_amount").value_or(0)};
  const auto name = customer_name(call.db, business_id, tab.customer_id);
  if (!name) throw bad_request("Field customer_id names no customer of this business");
  // An open tab never gets a closing time, even if one was saved. A paid tab always needs one,
  // because the list finds paid tabs by closed_at; the fallback to now keeps it listed for the
  // next 24 hours.
  if (!tab.is_open()) tab.closed_at = saved_time(saved, "closed_at").value_or(call.now_text());
  // A returned tab means the insert was refused and nothing was stored.
  if (insert_tab(call, tab)) {
    throw conflict(*name + " already has an open tab opened on " + tab.opened_at.substr(0, 10));
  }
  call.publish({{"type", "tab_created"}, {"tab_id", tab.id}});
  return json_response(http::status::created,
                       {{"message", "Tab restored"}, {"tab", tab_json(require_tab(call, tab.id))}});
}

}  // namespace tapro
