// Tabs as the endpoints read and answer them. A tab keeps its totals on its
// own row (total_cents, paid_cents): every change to its orders or payments
// changes them in the same transaction, and a restored tab has totals without
// orders.
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "api/call.h"

namespace tapro {

struct Tab {
  std::string id;
  std::string customer_id;
  std::optional<std::string> bar_id;
  std::string status;  // "open" or "paid"
  std::string opened_at;
  std::string opened_by;  // user id
  std::string opened_by_name;
  bool pinned = false;
  std::int64_t total_cents = 0;
  std::int64_t paid_cents = 0;
  std::optional<std::string> closed_at = std::nullopt;
  std::optional<std::string> customer_name = std::nullopt;  // none when the customer is gone

  bool is_open() const { return status == "open"; }
  std::int64_t unpaid_cents() const { return std::max<std::int64_t>(0, total_cents - paid_cents); }
};

// "SELECT <tab columns and the customer's name> FROM tabs t LEFT JOIN
// customers c ...": add WHERE conditions on t.* and read rows with tab_of.
extern const std::string kSelectTabs;
Tab tab_of(const Row& row);

nlohmann::json tab_json(const Tab& tab);
// One element of the tab list: {"tab", "customer_name", "unpaid_balance", "id"}.
nlohmann::json tab_list_entry_json(const Tab& tab);

std::optional<Tab> find_tab(Database& database, const std::string& business_id,
                            const std::string& id);
// Sends find_tab's read ahead (Database::read_ahead).
void read_tab_ahead(Database& database, const std::string& business_id, const std::string& id);
// The caller's tab `id`; a 404 when the business has none.
Tab require_tab(Call& call, const std::string& id);
// A 409 unless the tab still takes orders and payments.
void require_open(const Tab& tab);

// The name of the business's customer `id`; nothing when there is none.
std::optional<std::string> customer_name(Database& database, const std::string& business_id,
                                         const std::string& id);
void read_customer_name_ahead(Database& database, const std::string& business_id,
                              const std::string& id);

// Adds to the tab's totals (negative to lower them).
void change_tab_totals(Call& call, const std::string& tab_id, std::int64_t total_change,
                       std::int64_t paid_change);

}  // namespace tapro
