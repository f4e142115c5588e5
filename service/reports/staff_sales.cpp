/*
 * Builds the sales per person with one SQL statement for each grouping: by the user who opened a
 * tab or rang a walk-in line, and by the customer who owns the tab. In both, a figures table
 * stacks partial rows, with 0 in the columns a part does not supply, and the outer SELECT adds
 * them up per person. Both return the same five columns in the same order, which people_of reads
 * by position. Placeholders are positional too, so parameters must be appended in the order their
 * text joins the statement.
 */
#include "reports/staff_sales.h"

namespace tapro {
namespace {

// " AND <column> within the period", binding its bounds; nothing for all time.
std::string within(std::string_view column, const std::optional<ReportPeriod>& period,
                   Params& params) {
  if (!period) return "";
  params.emplace_back(period->from);
  params.emplace_back(period->until);
  // The end is exclusive, so a line rung exactly at the midnight between two weeks counts in the
  // later one.
  return sql_of({" AND ", column, " >= ? AND ", column, " < ?"});
}

std::vector<PersonSales> people_of(const Rows& rows) {
  std::vector<PersonSales> people;
  people.reserve(rows.size());
  for (const Row& row : rows) {
    people.push_back(
        {row.text(0), row.optional_text(1), row.integer(2), row.integer(3), row.integer(4)});
  }
  return people;
}

}  // namespace

// Each person's figures are summed from separate parts (tab lines, walk-in
// lines, tabs), each read from an index that covers it, and the name is
// looked up once per person.
std::vector<PersonSales> sales_by_tab_opener(Database& db, const std::string& business_id,
                                             const std::optional<ReportPeriod>& period) {
  Params params{business_id};
  std::string sql =
      "WITH figures (user_id, amount, line_count, tab_count) AS ("
      "SELECT t.opened_by, SUM(o.quantity * o.unit_price_cents), COUNT(*), 0 FROM tabs t "
      "JOIN orders o ON o.business_id = t.business_id AND o.tab_id = t.id AND o.walk_in = 0 "
      "WHERE t.business_id = ?";
  // A tab opened on Sunday with two lines rung on Monday gives the new week 2 lines and 0 tabs.
  sql += within("o.created_at", period, params);
  sql +=
      " GROUP BY t.opened_by "
      "UNION ALL SELECT created_by, SUM(quantity * unit_price_cents), COUNT(*), 0 FROM orders "
      "WHERE business_id = ? AND walk_in = 1";
  params.emplace_back(business_id);
  sql += within("created_at", period, params);
  // Tabs are counted apart from the join, which repeats a tab for each of its lines: one tab with
  // three lines would count as 3. A tab without lines still counts here.
  sql +=
      " GROUP BY created_by "
      "UNION ALL SELECT opened_by, 0, 0, COUNT(*) FROM tabs WHERE business_id = ?";
  params.emplace_back(business_id);
  sql += within("opened_at", period, params);
  sql +=
      " GROUP BY opened_by) "
      "SELECT f.user_id, COALESCE(u.name, "
      "(SELECT t.opened_by_name FROM tabs t WHERE t.business_id = ? AND t.opened_by = f.user_id "
      "ORDER BY t.opened_at DESC LIMIT 1), "
      "(SELECT o.created_by_name FROM orders o WHERE o.business_id = ? AND o.walk_in = 1 "
      "AND o.created_by = f.user_id ORDER BY o.created_at DESC LIMIT 1)) AS person, "
      "SUM(f.amount) AS sales, SUM(f.line_count), SUM(f.tab_count) "
      "FROM figures f LEFT JOIN users u ON u.business_id = ? AND u.id = f.user_id "
      "GROUP BY f.user_id, u.name ORDER BY sales DESC, person, f.user_id";
  // For the two name lookups and the users join, in that order.
  params.insert(params.end(), {business_id, business_id, business_id});
  return people_of(db.query(sql, params));
}

std::vector<PersonSales> sales_by_tab_owner(Database& db, const std::string& business_id) {
  // The LEFT JOIN keeps the figures of a customer whose record is gone; an inner join would drop
  // them.
  return people_of(db.query(
      "WITH figures (customer_id, amount, line_count, tab_count) AS ("
      "SELECT t.customer_id, SUM(o.quantity * o.unit_price_cents), COUNT(*), 0 FROM tabs t "
      "JOIN orders o ON o.business_id = t.business_id AND o.tab_id = t.id AND o.walk_in = 0 "
      "WHERE t.business_id = ? GROUP BY t.customer_id "
      "UNION ALL SELECT customer_id, 0, 0, COUNT(*) FROM tabs WHERE business_id = ? "
      "GROUP BY customer_id) "
      "SELECT f.customer_id, c.name, SUM(f.amount) AS sales, SUM(f.line_count), "
      "SUM(f.tab_count) "
      "FROM figures f LEFT JOIN customers c ON c.business_id = ? AND c.id = f.customer_id "
      "GROUP BY f.customer_id, c.name ORDER BY sales DESC, c.name, f.customer_id",
      {business_id, business_id, business_id}));
}

}  // namespace tapro
