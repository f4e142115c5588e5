// A business at the counter for tests of tabs, orders and payments: its
// administrator signed in, and helpers that seed customers and drinks
// straight into the database and call the counter's endpoints.
#pragma once

#include <gtest/gtest.h>

#include "support/test_service.h"

namespace tapro::testing {

class CounterFixture : public ::testing::Test {
 protected:
  CounterFixture() : admin_(service_.add_business("Blue Lagoon")) {}

  // Seeds for any business; the admin's business when none is given.
  std::string seed_customer(const std::string& name, const std::string& business_id = "");
  std::string seed_drink(const std::string& name, std::int64_t price_cents, std::int64_t stock,
                         const std::string& business_id = "");
  std::int64_t stock_of(const std::string& drink_id);
  std::int64_t count_rows(const std::string& table);
  void save_setting(const std::string& key, const std::string& value);
  std::string add_bar(const Account& admin, const std::string& name);

  Response open_tab(const Account& who, const std::string& customer_id,
                    const nlohmann::json& body = nlohmann::json::object());
  // Opens a tab that must open; answers its id.
  std::string opened_tab(const Account& who, const std::string& customer_id);
  Response add(const Account& who, const std::string& tab_id, const std::string& drink_id,
               const nlohmann::json& quantity = 1, const Headers& headers = {});
  // Adds one unit that must be added; answers the order's id.
  std::string added_order(const Account& who, const std::string& tab_id,
                          const std::string& drink_id);
  Response remove(const Account& who, const std::string& tab_id, const std::string& order_id,
                  const Headers& headers = {});
  Response pay(const Account& who, const std::string& tab_id, const nlohmann::json& amount,
               const std::string& method = "cash");
  nlohmann::json tabs(const Account& who, const std::string& query = "");
  nlohmann::json tab_orders(const Account& who, const std::string& tab_id);

  TestService service_;
  Account admin_;
};

}  // namespace tapro::testing
