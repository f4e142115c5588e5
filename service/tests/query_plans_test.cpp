// The statements the counter and the reports run, recorded from real calls,
// and SQLite's plan for each on the migrated schema: none reads the whole of
// a busy table, and the hot ones read the index meant for them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <mutex>
#include <regex>
#include <set>

#include "store/database.h"
#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::Headers;

// Every statement that any connection of this process prepares and runs while
// it exists, whichever worker thread runs it.
class StatementLog {
 public:
  StatementLog() {
    active_ = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementLog::on_open));
  }
  ~StatementLog() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&StatementLog::on_open));
    active_ = nullptr;
  }

  std::set<std::string> statements() {
    std::lock_guard lock(mutex_);
    return statements_;
  }

 private:
  static int on_open(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::on_statement, nullptr);
    return SQLITE_OK;
  }
  static int on_statement(unsigned, void*, void*, void* text) {
    std::lock_guard lock(active_->mutex_);
    active_->statements_.insert(static_cast<const char*>(text));
    return 0;
  }

  static inline StatementLog* active_ = nullptr;
  std::mutex mutex_;
  std::set<std::string> statements_;
};

// Logs before the fixture opens the service's connections.
class QueryPlans : protected StatementLog, public testing::CounterFixture {
 protected:
  // The plan's lines, one text.
  std::string plan_of(const std::string& sql) {
    std::string plan;
    for (const Row& row : service_.database().query("EXPLAIN QUERY PLAN " + sql))
      plan += row.text(3) + "\n";
    return plan;
  }

  // The recorded statements holding `fragment`.
  std::vector<std::string> statements_with(const std::string& fragment) {
    std::vector<std::string> found;
    for (const std::string& sql : statements()) {
      if (sql.find(fragment) != std::string::npos) found.push_back(sql);
    }
    EXPECT_FALSE(found.empty()) << fragment;
    return found;
  }

  // A day's trade: tab lines added with and without a key and a till's id,
  // one replayed, one removed, the tab listed and paid, a walk-in sale; then
  // every report.
  void trade() {
    const std::string bar = add_bar(admin_, "Upstairs");
    const std::string lager = seed_drink("Lager", 250, 100);
    const std::string tab = opened_tab(admin_, seed_customer("Ann"));
    const Headers key{{"Idempotency-Key", "queue-entry-1"}};
    const nlohmann::json line{{"id", "till-line-1"}, {"drink_id", lager}, {"quantity", 1}};
    for (int attempt = 0; attempt < 2; ++attempt) {
      const Response added =
          service_.call(http::verb::post, "/tabs/" + tab + "/orders", admin_.token, line, key);
      ASSERT_EQ(added.result(), http::status::created) << added.body();
    }
    ASSERT_EQ(remove(admin_, tab, added_order(admin_, tab, lager)).result(), http::status::ok);
    tab_orders(admin_, tab);
    tabs(admin_);
    ASSERT_EQ(pay(admin_, tab, 2.5).result(), http::status::created);
    ASSERT_EQ(service_
                  .call(http::verb::post, "/orders", admin_.token,
                        {{"tab_id", "walk-in-1"}, {"drink_id", lager}, {"quantity", 2}})
                  .result(),
              http::status::created);
    const std::vector<std::string> reports{"bartender-sales",
                                           "waiter-sales",
                                           "weekly-performers",
                                           "monthly-top-performers",
                                           "top-drinks",
                                           "top-drinks?bar_id=" + bar,
                                           "stock-flow",
                                           "takings",
                                           "takings?bar_id=" + bar,
                                           "end-of-day?date=2026-04-14",
                                           "end-of-day?date=2026-04-14&bar_id=" + bar};
    for (const std::string& report : reports) {
      const Response answer = service_.call(http::verb::get, "/reports/" + report, admin_.token);
      ASSERT_EQ(answer.result(), http::status::ok) << report << ": " << answer.body();
    }
  }
};

TEST_F(QueryPlans, NoStatementReadsAWholeBusyTable) {
  trade();
  // "SCAN x" reads all of x (or all of an index of it); x is a busy table or
  // an alias the statement gives one.
  const std::regex busy_table(R"(\b(orders|tabs|payments|audit_logs)\b(?:\s+(?:AS\s+)?(\w+))?)");
  std::size_t checked = 0;
  for (const std::string& sql : statements()) {
    if (!std::regex_search(sql, std::regex("^(SELECT|WITH|INSERT|UPDATE|DELETE)"))) continue;
    std::set<std::string> names;
    for (std::sregex_iterator match(sql.begin(), sql.end(), busy_table), end; match != end;
         ++match) {
      names.insert((*match)[1]);
      if ((*match)[2].matched) names.insert((*match)[2]);
    }
    const std::string plan = plan_of(sql);
    for (const std::string& name : names) {
      EXPECT_EQ(plan.find("SCAN " + name + "\n"), std::string::npos) << sql << "\n" << plan;
      EXPECT_EQ(plan.find("SCAN " + name + " "), std::string::npos) << sql << "\n" << plan;
    }
    ++checked;
  }
  EXPECT_GT(checked, 20u);
}

TEST_F(QueryPlans, HotStatementsReadTheirIndex) {
  trade();
  const std::vector<std::pair<std::string, std::string>> cases{
      {"FROM orders WHERE id = ?", "orders_by_id (id=?)"},
      {"UPDATE tabs SET total_cents", "sqlite_autoindex_tabs_1 (business_id=? AND id=?)"},
      {"FROM tabs t LEFT JOIN customers c ON c.business_id = t.business_id AND c.id = "
       "t.customer_id WHERE t.business_id = ? AND t.id = ?",
       "sqlite_autoindex_tabs_1 (business_id=? AND id=?)"},
      {"FROM orders WHERE business_id = ? AND tab_id = ? AND walk_in = 0 ORDER BY",
       "orders_on_tabs_for_reports (business_id=? AND tab_id=?)"},
      {"FROM idempotent_answers WHERE business_id = ? AND idempotency_key = ?",
       "sqlite_autoindex_idempotent_answers_1 (business_id=? AND idempotency_key=?)"},
      {"FROM payments p WHERE p.business_id = ? AND p.created_at >= ?",
       "COVERING INDEX payments_for_takings"},
      {"FROM orders o WHERE o.business_id = ? AND o.walk_in = 1 AND o.created_at >= ?",
       "COVERING INDEX orders_walk_in_for_takings"},
      {"GROUP BY drink_name", "COVERING INDEX orders_by_drink_name_for_reports"},
      {"GROUP BY t.customer_id", "COVERING INDEX orders_on_tabs_for_reports"},
      {"action LIKE ? ORDER BY", "audit_logs_by_time"},
      // The tab list: open tabs and lately paid ones, never all of them.
      {"status = 'open' UNION", "tabs_by_status (business_id=? AND status=?)"},
      {"status = 'open' UNION", "tabs_by_closing (business_id=? AND closed_at>?)"},
  };
  for (const auto& [fragment, index] : cases) {
    for (const std::string& sql : statements_with(fragment)) {
      const std::string plan = plan_of(sql);
      EXPECT_NE(plan.find(index), std::string::npos) << sql << "\n" << plan;
    }
  }
}

}  // namespace
}  // namespace tapro
