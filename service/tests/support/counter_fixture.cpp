/*
 * Drives tabs, orders and payments for one business whose administrator is created and signed in
 * before each test. Customers and drinks go in by SQL, while the other changes go through HTTP as
 * the account passed in, or as admin_ for settings. Helpers that answer a Response leave the
 * status to the test, so refusals can be checked too; opened_tab and added_order expect a 201 and
 * answer just the new id.
 */
#include "support/counter_fixture.h"

#include "api/ids.h"
#include "store/database.h"

namespace tapro::testing {

std::string CounterFixture::seed_customer(const std::string& name, const std::string& business_id) {
  const std::string id = "customer-" + new_uuid();
  // An empty business_id falls back to the admin's. The customer starts at trust level 1 with an
  // unpaid limit of 10000 cents, which is 100.00, so tests of the limit must count from there.
  service_.execute(
      "INSERT INTO customers (business_id, id, name, trust_level, max_unpaid_limit_cents, "
      "created_at) VALUES ('" +
      (business_id.empty() ? admin_.business_id : business_id) + "', '" + id + "', '" + name +
      "', 1, 10000, '2026-01-01T00:00:00.000Z')");
  return id;
}

std::string CounterFixture::seed_drink(const std::string& name, std::int64_t price_cents,
                                       std::int64_t stock, const std::string& business_id) {
  const std::string id = "drink-" + new_uuid();
  service_.execute(
      "INSERT INTO drinks (business_id, id, name, price_cents, stock, created_at) VALUES ('" +
      (business_id.empty() ? admin_.business_id : business_id) + "', '" + id + "', '" + name +
      "', " + std::to_string(price_cents) + ", " + std::to_string(stock) +
      ", '2026-01-01T00:00:00.000Z')");
  return id;
}

// Reads the table directly, so a test sees the stored stock and not what an endpoint reports.
std::int64_t CounterFixture::stock_of(const std::string& drink_id) {
  const Rows rows = service_.database().query("SELECT stock FROM drinks WHERE id = ?", {drink_id});
  return rows.at(0).integer(0);
}

std::int64_t CounterFixture::count_rows(const std::string& table) {
  // A table name cannot be a bound parameter, so it is joined into the text. The count covers the
  // rows of every business.
  return service_.database().query("SELECT COUNT(*) FROM " + table).at(0).integer(0);
}

void CounterFixture::save_setting(const std::string& key, const std::string& value) {
  const Response saved =
      service_.call(http::verb::put, "/settings/" + key, admin_.token, {{"value", value}});
  // ASSERT_EQ needs a function returning void and leaves only this helper: the calling test runs
  // on after a failure unless it checks for one.
  ASSERT_EQ(saved.result(), http::status::ok) << saved.body();
}

std::string CounterFixture::add_bar(const Account& admin, const std::string& name) {
  // The status is not checked here, but an answer without an id still fails, since converting a
  // JSON null to a string throws.
  return json_of(service_.call(http::verb::post, "/bars", admin.token, {{"name", name}}))["id"];
}

Response CounterFixture::open_tab(const Account& who, const std::string& customer_id,
                                  const nlohmann::json& body) {
  return service_.call(http::verb::post, "/customers/" + customer_id + "/open-tab", who.token,
                       body);
}

std::string CounterFixture::opened_tab(const Account& who, const std::string& customer_id) {
  const Response opened = open_tab(who, customer_id);
  // EXPECT_EQ records the failure and goes on, as ASSERT_EQ cannot be used in a function that
  // returns a value; the body is printed to show why the tab was refused.
  EXPECT_EQ(opened.result(), http::status::created) << opened.body();
  return json_of(opened)["tab"]["id"];
}

// The quantity is JSON and not an integer, so a test can also send values such as 0, -1 or "two".
Response CounterFixture::add(const Account& who, const std::string& tab_id,
                             const std::string& drink_id, const nlohmann::json& quantity,
                             const Headers& headers) {
  return service_.call(http::verb::post, "/tabs/" + tab_id + "/orders", who.token,
                       {{"drink_id", drink_id}, {"quantity", quantity}}, headers);
}

std::string CounterFixture::added_order(const Account& who, const std::string& tab_id,
                                        const std::string& drink_id) {
  // Relies on the default quantity of 1.
  const Response added = add(who, tab_id, drink_id);
  EXPECT_EQ(added.result(), http::status::created) << added.body();
  return json_of(added)["order"]["id"];
}

Response CounterFixture::remove(const Account& who, const std::string& tab_id,
                                const std::string& order_id, const Headers& headers) {
  // The null body makes call() send neither a body nor a Content-Type.
  return service_.call(http::verb::delete_, "/tabs/" + tab_id + "/orders/" + order_id, who.token,
                       nullptr, headers);
}

Response CounterFixture::pay(const Account& who, const std::string& tab_id,
                             const nlohmann::json& amount, const std::string& method) {
  // The tab is named in the body, not in the path, and the amount is JSON so that malformed
  // amounts can be sent as well.
  return service_.call(http::verb::post, "/payments", who.token,
                       {{"tab_id", tab_id}, {"amount", amount}, {"payment_method", method}});
}

nlohmann::json CounterFixture::tabs(const Account& who, const std::string& query) {
  // The query is appended as it is, so it must bring its own question mark: "?a=b" asks for
  // "/tabs?a=b".
  return json_of(service_.call(http::verb::get, "/tabs" + query, who.token));
}

nlohmann::json CounterFixture::tab_orders(const Account& who, const std::string& tab_id) {
  return json_of(service_.call(http::verb::get, "/tabs/" + tab_id + "/orders", who.token));
}

}  // namespace tapro::testing
