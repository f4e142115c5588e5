#include "reports/drink_reports.h"

namespace tapro {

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
  Params params{business_id};
  std::string sql =
      "SELECT d.id, d.name, d.bar_id, b.name, "
      "(SELECT SUM(s.quantity_hundredths) FROM stock_transfers s "
      " WHERE s.business_id = d.business_id AND s.drink_id = d.id "
      " AND s.transfer_type = 'transfer_to_bar'), "
      "(SELECT SUM(o.quantity) FROM orders o "
      " WHERE o.business_id = d.business_id AND o.drink_id = d.id), "
      "d.stock FROM drinks d "
      "LEFT JOIN bars b ON b.business_id = d.business_id AND b.id = d.bar_id "
      "WHERE d.business_id = ?";
  sql += bar.condition("d.bar_id", params);
  sql += " ORDER BY lower(d.name), d.name, COALESCE(b.name, ''), d.id";

  std::vector<DrinkFlow> drinks;
  for (const Row& row : db.query(sql, params)) {
    drinks.push_back({row.text(0), row.text(1), row.optional_text(2), row.optional_text(3),
                      row.integer(4), row.integer(5), row.integer(6)});
  }
  return drinks;
}

}  // namespace tapro
