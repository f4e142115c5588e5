/*
 * Moves tabs between their rows, the Tab struct and JSON. Reads of whole tabs start from
 * kSelectTabs and go through tab_of, so a tab looks the same whether it was found by id, by date
 * or for the list. The lookups come in two strengths, an optional for callers that handle absence
 * and a thrown 404 for the rest, and each takes the business id so that a tab of another business
 * counts as absent.
 */
#include "tabs/tab_records.h"

#include "api/api_error.h"
#include "api/money.h"
#include "api/nullable_text.h"

namespace tapro {

// tab_of reads these columns by position, so a column added, removed or moved here must change
// there too. The LEFT JOIN keeps tabs whose customer row is gone; their c.name is then NULL.
const std::string kSelectTabs =
    "SELECT t.id, t.customer_id, t.bar_id, t.status, t.opened_at, t.opened_by, "
    "t.opened_by_name, t.pinned, t.total_cents, t.paid_cents, t.closed_at, c.name "
    "FROM tabs t LEFT JOIN customers c ON c.business_id = t.business_id AND c.id = t.customer_id";

Tab tab_of(const Row& row) {
  return Tab{.id = row.text(0),
             .customer_id = row.text(1),
             .bar_id = row.optional_text(2),
             .status = row.text(3),
             .opened_at = row.text(4),
             .opened_by = row.text(5),
             .opened_by_name = row.text(6),
             .pinned = row.integer(7) != 0,
             .total_cents = row.integer(8),
             .paid_cents = row.integer(9),
             .closed_at = row.optional_text(10),
             .customer_name = row.optional_text(11)};
}

nlohmann::json tab_json(const Tab& tab) {
  // restore_tab reads these keys back from a saved list entry, so renaming one here breaks the
  // restoring of earlier backups.
  return {{"id", tab.id},
          {"customer_id", tab.customer_id},
          {"bar_id", text_or_null_json(tab.bar_id)},
          {"status", tab.status},
          {"opened_at", tab.opened_at},
          {"opened_by", tab.opened_by},
          {"opened_by_name", tab.opened_by_name},
          {"pinned", tab.pinned},
          {"total_amount", hundredths_json(tab.total_cents)},
          {"paid_amount", hundredths_json(tab.paid_cents)},
          {"closed_at", text_or_null_json(tab.closed_at)}};
}

nlohmann::json tab_list_entry_json(const Tab& tab) {
  return {{"tab", tab_json(tab)},
          {"customer_name", text_or_null_json(tab.customer_name)},
          {"unpaid_balance", hundredths_json(tab.unpaid_cents())},
          {"id", tab.id}};
}

namespace {

// Built from kSelectTabs while the program starts, so it must stay below it: constants of one file
// are made in the order they are written.
const std::string kSelectTabById = kSelectTabs + " WHERE t.business_id = ? AND t.id = ?";
constexpr const char* kSelectCustomerName =
    "SELECT name FROM customers WHERE business_id = ? AND id = ?";

}  // namespace

void read_tab_ahead(Database& database, const std::string& business_id, const std::string& id) {
  database.read_ahead(kSelectTabById, {business_id, id});
}

std::optional<Tab> find_tab(Database& database, const std::string& business_id,
                            const std::string& id) {
  const Rows rows = database.query(kSelectTabById, {business_id, id});
  if (rows.empty()) return std::nullopt;
  return tab_of(rows.front());
}

Tab require_tab(Call& call, const std::string& id) {
  auto tab = find_tab(call.db, call.session.business_id, id);
  if (!tab) throw not_found("Tab " + id);
  return std::move(*tab);
}

void require_open(const Tab& tab) {
  if (!tab.is_open()) throw conflict("This tab is not open");
}

void read_customer_name_ahead(Database& database, const std::string& business_id,
                              const std::string& id) {
  database.read_ahead(kSelectCustomerName, {business_id, id});
}

std::optional<std::string> customer_name(Database& database, const std::string& business_id,
                                         const std::string& id) {
  const Rows rows = database.query(kSelectCustomerName, {business_id, id});
  if (rows.empty()) return std::nullopt;
  return rows.front().text(0);
}

void change_tab_totals(Call& call, const std::string& tab_id, std::int64_t total_change,
                       std::int64_t paid_change) {
  // The database does the adding, so two changes made at about the same time both count, where
  // writing back a sum computed here could lose one. A tab at 1000 and 400 changed by -300 and 0
  // ends at 700 and 400.
  call.db.execute_unread(
      "UPDATE tabs SET total_cents = total_cents + ?, paid_cents = paid_cents + ? "
      "WHERE business_id = ? AND id = ?",
      {total_change, paid_change, call.session.business_id, tab_id});
}

}  // namespace tapro
