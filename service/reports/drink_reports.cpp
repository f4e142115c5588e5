#include "reports/drink_reports.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <unordered_map>

namespace tapro {
namespace {

// What a row of the stock-flow statement carries, by its first column.
enum FlowRow : std::int64_t { drink_row, sold_row, moved_in_row, bar_row };

using DrinksById = std::unordered_map<std::string, DrinkFlow>;

// The drinks, the sums per drink of the units sold and moved in, and the bars,
// in one statement so that they come from one snapshot. Matching them here
// costs far less than looking up each drink's sums and bar in the database.
Rows flow_rows(Database& db, const std::string& business_id, const BarFilter& bar) {
  Params params{business_id};
  std::string sql = "SELECT 0, id, stock, name, bar_id FROM drinks WHERE business_id = ?";
  sql += bar.condition("bar_id", params);
  sql +=
      " UNION ALL SELECT 1, drink_id, SUM(quantity), NULL, NULL FROM orders "
      "WHERE business_id = ? GROUP BY drink_id "
      "UNION ALL SELECT 2, drink_id, SUM(quantity_hundredths), NULL, NULL FROM stock_transfers "
      "WHERE business_id = ? AND transfer_type = 'transfer_to_bar' GROUP BY drink_id "
      "UNION ALL SELECT 3, id, NULL, name, NULL FROM bars WHERE business_id = ?";
  params.insert(params.end(), {business_id, business_id, business_id});
  return db.query(sql, params);
}

DrinksById drinks_of(const Rows& rows) {
  std::unordered_map<std::string, std::string> bar_names;
  for (const Row& row : rows) {
    if (row.integer(0) == bar_row) bar_names.emplace(row.text(1), row.text(3));
  }
  DrinksById drinks;
  for (const Row& row : rows) {
    if (row.integer(0) != drink_row) continue;
    const auto bar = row.is_null(4) ? bar_names.end() : bar_names.find(row.text(4));
    drinks.emplace(
        row.text(1),
        DrinkFlow{row.text(3), bar == bar_names.end() ? std::nullopt : std::optional(bar->second),
                  0, 0, row.integer(2)});
  }
  return drinks;
}

void add_sums(const Rows& rows, DrinksById& drinks) {
  for (const Row& row : rows) {
    const auto kind = row.integer(0);
    if (kind != sold_row && kind != moved_in_row) continue;
    const auto drink = drinks.find(row.text(1));
    if (drink == drinks.end()) continue;  // a drink of another bar, or one deleted
    (kind == sold_row ? drink->second.sold : drink->second.transferred_in_hundredths) =
        row.integer(2);
  }
}

std::string lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// By drink name ignoring case, then as written, then by bar name with the
// default bar first.
std::vector<DrinkFlow> in_list_order(DrinksById drinks) {
  std::vector<std::pair<std::string, DrinkFlow>> listed;
  listed.reserve(drinks.size());
  for (auto& [id, flow] : drinks) listed.emplace_back(lowercase(flow.drink_name), std::move(flow));
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second.drink_name, a.second.bar_name) <
           std::tie(b.first, b.second.drink_name, b.second.bar_name);
  });
  std::vector<DrinkFlow> ordered;
  ordered.reserve(listed.size());
  for (auto& entry : listed) ordered.push_back(std::move(entry.second));
  return ordered;
}

}  // namespace

std::vector<DrinkSales> top_drinks(Database& db, const std::string& business_id,
                                   const BarFilter& bar, int limit) {
  Params params{business_id};
  std::string sql =
      "SELECT drink_name, COUNT(*), SUM(quantity) AS sold, "
      "SUM(quantity * unit_price_cents) AS revenue FROM orders WHERE business_id = ?";
  sql += bar.condition("bar_id", params);
  sql += " GROUP BY drink_name ORDER BY sold DESC, revenue DESC, drink_name LIMIT ?";
  params.emplace_back(static_cast<std::int64_t>(limit));

  std::vector<DrinkSales> drinks;
  for (const Row& row : db.query(sql, params)) {
    drinks.push_back({row.text(0), row.integer(1), row.integer(2), row.integer(3)});
  }
  return drinks;
}

std::vector<DrinkFlow> stock_flow(Database& db, const std::string& business_id,
                                  const BarFilter& bar) {
  const Rows rows = flow_rows(db, business_id, bar);
  DrinksById drinks = drinks_of(rows);
  add_sums(rows, drinks);
  return in_list_order(std::move(drinks));
}

}  // namespace tapro
