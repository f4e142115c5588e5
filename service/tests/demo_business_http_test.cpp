// The demo business a newcomer starts with: a menu by category with icons
// and barcodes, the floor's regulars and an open tab, made with the business
// and never again; its bartender can sell from it at once.
#include <gtest/gtest.h>

#include "demo/demo_business.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::json_of;

struct Seeded {
  std::int64_t drinks;
  std::int64_t labelled_drinks;  // with a category, an icon and a barcode
  std::int64_t categories;
  std::int64_t customers;
  std::int64_t open_tabs;
  std::int64_t tab_lines;
  std::int64_t unmatched_totals;  // open tabs whose total is not their lines'

  bool operator==(const Seeded&) const = default;
};

Seeded seeded(Database& database) {
  const Row row = database
                      .query(
                          "SELECT (SELECT COUNT(*) FROM drinks), "
                          "(SELECT COUNT(*) FROM drinks WHERE category IS NOT NULL AND icon IS "
                          "NOT NULL AND barcode IS NOT NULL), "
                          "(SELECT COUNT(DISTINCT category) FROM drinks), "
                          "(SELECT COUNT(*) FROM customers), "
                          "(SELECT COUNT(*) FROM tabs WHERE status = 'open'), "
                          "(SELECT COUNT(*) FROM orders), "
                          "(SELECT COUNT(*) FROM tabs t WHERE t.total_cents <> (SELECT "
                          "SUM(o.quantity * o.unit_price_cents) FROM orders o WHERE o.tab_id = "
                          "t.id))")
                      .front();
  return {row.integer(0), row.integer(1), row.integer(2), row.integer(3),
          row.integer(4), row.integer(5), row.integer(6)};
}

TEST(DemoBusiness, StartsWithABarToSellFromAndLaterStartsAddNothing) {
  testing::TestService service;
  const auto prepare = [&] {
    return prepare_demo_business(service.database(), service.context().hasher,
                                 service.context().clock());
  };
  prepare();
  const Seeded first = seeded(service.database());
  EXPECT_GE(first.drinks, 12);
  EXPECT_EQ(first.labelled_drinks, first.drinks);
  EXPECT_GE(first.categories, 4);
  EXPECT_GE(first.customers, 3);
  EXPECT_EQ(first.open_tabs, 1);
  EXPECT_GE(first.tab_lines, 1);
  EXPECT_EQ(first.unmatched_totals, 0);

  const DemoAccounts again = prepare();
  EXPECT_EQ(seeded(service.database()), first);

  const std::string bartender = service.sign_in(again.bartender_username, again.bartender_password);
  const nlohmann::json drinks = json_of(service.call(http::verb::get, "/drinks", bartender));
  ASSERT_EQ(drinks.size(), static_cast<std::size_t>(first.drinks));
  const nlohmann::json tabs = json_of(service.call(http::verb::get, "/tabs", bartender));
  EXPECT_EQ(tabs.size(), 1u) << tabs;
  const Response sale =
      service.call(http::verb::post, "/orders", bartender,
                   {{"drink_id", drinks.front()["id"]}, {"quantity", 1}, {"tab_id", "walk-in-1"}});
  EXPECT_EQ(sale.result(), http::status::created) << sale.body();
}

}  // namespace
}  // namespace tapro
