/*
 * Turns a request into a newly stored tab, or answers with the tab that already stands for it.
 * open_tab resolves the customer, claims the id, looks for an open tab of the same date and only
 * then inserts; insert_tab repeats that lookup when the store refuses the row, and restoring a tab
 * goes through insert_tab too. The event is published after the insert has succeeded, so a
 * replayed or refused opening sends none.
 */
#include "tabs/tab_opening.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/nullable_text.h"
#include "api/record_ids.h"
#include "bars/bar_ids.h"
#include "http/json.h"
#include "idempotency/already_applied.h"

namespace tapro {
namespace {

// Made at first use: kSelectTabs belongs to another file, whose constants
// may not be made yet while this file's are.
const std::string& select_open_tab_of_date() {
  static const std::string sql =
      kSelectTabs +
      " WHERE t.business_id = ? AND t.customer_id = ? AND t.status = 'open' AND "
      "substr(t.opened_at, 1, 10) = ?";
  return sql;
}

std::optional<Tab> open_tab_of_date(Call& call, const std::string& customer_id,
                                    const std::string& date) {
  const Rows rows =
      call.db.query(select_open_tab_of_date(), {call.session.business_id, customer_id, date});
  if (rows.empty()) return std::nullopt;
  return tab_of(rows.front());
}

// SQL's substr counts from 1 and std::string's from 0, so this matches the query above:
// "2026-04-14T21:05:00Z" gives "2026-04-14" in both.
std::string utc_date_of(const std::string& time) { return time.substr(0, 10); }

const ClientMadeKind kTabsOfCustomers{
    .table = "tabs", .parent_column = "customer_id", .what = "tab"};

}  // namespace

std::optional<Tab> insert_tab(Call& call, const Tab& tab) {
  try {
    call.db.execute(
        "INSERT INTO tabs (business_id, id, customer_id, bar_id, status, opened_at, opened_by, "
        "opened_by_name, pinned, total_cents, paid_cents, closed_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {call.session.business_id, tab.id, tab.customer_id, text_or_null(tab.bar_id), tab.status,
         tab.opened_at, tab.opened_by, tab.opened_by_name, std::int64_t{tab.pinned},
         tab.total_cents, tab.paid_cents, text_or_null(tab.closed_at)});
    return std::nullopt;
  } catch (const UniqueViolation&) {
    // Every unique rule of the table lands here, not just the one on dates. When no open tab of
    // that date is found, something else was violated, and the exception goes on to the caller
    // instead of passing for a refusal.
    auto existing = open_tab_of_date(call, tab.customer_id, utc_date_of(tab.opened_at));
    if (!existing) throw;
    return existing;
  }
}

void read_opening_ahead(Call& call, const std::string& customer_id) {
  read_customer_name_ahead(call.db, call.session.business_id, customer_id);
  call.db.read_ahead(select_open_tab_of_date(),
                     {call.session.business_id, customer_id, utc_date_of(call.now_text())});
}

Response open_tab(Call& call, const std::string& customer_id, const JsonBody& body) {
  const auto name = customer_name(call.db, call.session.business_id, customer_id);
  if (!name) throw not_found("Customer " + customer_id);
  if (const auto given = body.optional_text("customer_id", kMaxIdLength);
      given && *given != customer_id) {
    throw bad_request("Field customer_id must be the customer of the path (" + customer_id + ")");
  }
  const ClaimedId id =
      claim_client_made_id(call.db, call.session.business_id, body, kTabsOfCustomers, customer_id);
  // This has to come before the date check: a repeated request would otherwise find the very tab
  // it opened the first time and be answered 409.
  if (id.already_applied) {
    return already_applied(
        {{"message", "Tab already opened"}, {"tab", tab_json(require_tab(call, id.id))}});
  }
  const Tab tab{.id = id.id,
                .customer_id = customer_id,
                .bar_id = stored_bar_id(call.db, call.session.business_id, body, "bar_id"),
                .status = "open",
                .opened_at = call.now_text(),
                .opened_by = call.session.user_id,
                .opened_by_name = call.session.name};
  auto existing = open_tab_of_date(call, customer_id, utc_date_of(tab.opened_at));
  // Two terminals can both pass the check above, so the insert's own answer counts as well. Either
  // way `existing` then holds the tab to refuse with.
  if (!existing) existing = insert_tab(call, tab);
  if (existing) {
    return json_response(
        http::status::conflict,
        {{"message", *name + " already has an open tab today"}, {"tab", tab_json(*existing)}});
  }
  call.publish({{"type", "tab_created"}, {"tab_id", tab.id}});
  return json_response(http::status::created, {{"message", "Tab opened"}, {"tab", tab_json(tab)}});
}

}  // namespace tapro
