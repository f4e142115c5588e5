// Whole runs through the real window: one sale, and a manager's round of the
// back office. The real service with a fresh database on a free port, which
// the shell tells the bundled page to call; the page under its policy, driven
// by the driver page (its steps reported to the stand-in service); and the
// service's own record checked afterwards.
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <regex>

#include "shell_window.h"
#include "support/http_client.h"

namespace tapro::shell {
namespace {

using nlohmann::json;
using tapro::testing::ChildProcess;
using tapro::testing::TemporaryFolder;

struct Account {
  std::string username;
  std::string password;
};

// The service binary on a free port with the demo business; its port and its
// two demo accounts are read from its start-up output.
class RealService {
 public:
  explicit RealService(const std::filesystem::path& folder)
      : process_(TAPRO_SERVICE,
                 {"--listen=127.0.0.1:0", "--database=sqlite:" + (folder / "t.db").string(),
                  "--demo", "--operator-password=" + random_password()}),
        port_(tapro::testing::port_from_start_line(process_.read_line())) {
    static const std::regex kDemo(
        R"(Sign in as (\S+) / (\S+) \(administrator\) or (\S+) / (\S+) \(bartender\))");
    for (std::string line = process_.read_line(); !line.empty(); line = process_.read_line()) {
      std::smatch match;
      if (!std::regex_search(line, match, kDemo)) continue;
      admin_ = {match[1], match[2]};
      bartender_ = {match[3], match[4]};
      return;
    }
    throw std::runtime_error("the service did not set up its demo business: " +
                             process_.read_error_output());
  }
  ~RealService() {
    process_.send_signal(SIGTERM);
    process_.wait();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  const Account& admin() const { return admin_; }
  const Account& bartender() const { return bartender_; }

  // The JSON answer of a request that must succeed.
  json call(http::verb method, const std::string& target, const std::string& token,
            const json& body = nullptr) {
    tapro::testing::Headers headers{{"Content-Type", "application/json"}};
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    const Response answer = tapro::testing::send_request(port_, method, target, headers,
                                                         body.is_null() ? "" : body.dump());
    if (answer.result_int() >= 300) {
      throw std::runtime_error(std::string(http::to_string(method)) + " " + target + ": " +
                               std::to_string(answer.result_int()) + " " + answer.body());
    }
    return json::parse(answer.body());
  }

  std::string sign_in(const Account& account) {
    return call(http::verb::post, "/auth/login", "",
                {{"username", account.username}, {"password", account.password}})
        .at("access_token");
  }

 private:
  static std::string random_password() {
    std::random_device random;
    std::string text;
    for (int i = 0; i < 24; ++i) text += "0123456789abcdef"[random() % 16];
    return text;
  }

  ChildProcess process_;
  unsigned short port_;
  Account admin_;
  Account bartender_;
};

// Query text for the driver page: letters and digits as they are, every
// other byte percent-encoded.
std::string query_value(std::string_view text) {
  std::string encoded;
  for (const unsigned char byte : text) {
    if (std::isalnum(byte)) {
      encoded += static_cast<char>(byte);
    } else {
      encoded += '%';
      encoded += "0123456789ABCDEF"[byte >> 4];
      encoded += "0123456789ABCDEF"[byte & 15];
    }
  }
  return encoded;
}

class AppThroughTheWindow : public ShellWindow {
 protected:
  // Runs the driver page on `query` and waits for each of `steps` to be
  // reported done, in order.
  void drive(const std::string& query, const std::vector<std::string>& steps) {
    ChildProcess shell(TAPRO_WINDOW_SALE,
                       {service_.prefix(), "tapro://localhost/drive.html?" + query, real_.url()});
    for (const auto& step : steps) {
      const json report = wait_for_report(shell, "/api/step");
      ASSERT_FALSE(report.is_null()) << "no word from the page on the step \"" << step << "\"";
      ASSERT_EQ(report.value("step", ""), step) << report;
      ASSERT_FALSE(report.contains("error"))
          << "the step \"" << step << "\" failed: " << report.value("error", "");
    }
    shell.send_signal(SIGTERM);
    EXPECT_EQ(shell.wait(), 0);
  }

  std::string sign_in_query(const Account& account) {
    return "user=" + query_value(account.username) + "&password=" + query_value(account.password);
  }

  TemporaryFolder database_folder_;
  RealService real_{database_folder_.path()};
};

TEST_F(AppThroughTheWindow, OpensATabSellsTwoDrinksAndPaysIt) {
  const std::string admin = real_.sign_in(real_.admin());
  const std::map<std::string, double> prices = {{"Window Lager", 4.5}, {"Window Cola", 3.25}};
  constexpr int kStock = 10;
  std::map<std::string, std::string> drink_ids;
  for (const auto& [name, price] : prices) {
    drink_ids[name] =
        real_
            .call(http::verb::post, "/drinks", admin,
                  {{"name", name}, {"price", price}, {"stock", kStock}, {"category", "Beer"}})
            .at("id");
  }
  const std::string customer = "Window Guest";
  const std::string customer_id =
      real_.call(http::verb::post, "/customers", admin, {{"name", customer}}).at("id");

  std::string query = sign_in_query(real_.bartender()) + "&customer=" + query_value(customer);
  std::vector<std::string> steps = {"sign in", "refuse an added script", "open a tab"};
  for (const auto& [name, price] : prices) {
    query += "&drink=" + query_value(name);
    steps.push_back("sell " + name);
  }
  steps.push_back("pay the tab");
  drive(query, steps);
  if (HasFatalFailure()) return;

  // The service's own record: one tab of the customer's, both drinks on it,
  // paid in full, and one unit of each drink gone from stock.
  json tab_id;
  for (const json& entry : real_.call(http::verb::get, "/tabs", admin)) {
    if (entry["tab"]["customer_id"] == customer_id) {
      ASSERT_TRUE(tab_id.is_null()) << "two tabs of the customer's";
      tab_id = entry["tab"]["id"];
    }
  }
  ASSERT_TRUE(tab_id.is_string()) << "no tab of the customer's on the service";
  const json tab =
      real_.call(http::verb::get, "/tabs/" + tab_id.get<std::string>() + "/orders", admin);
  EXPECT_EQ(tab["tab"]["status"], "paid") << tab["tab"];
  EXPECT_EQ(tab["tab"]["total_amount"], 7.75) << tab["tab"];
  EXPECT_EQ(tab["tab"]["paid_amount"], 7.75) << tab["tab"];
  ASSERT_EQ(tab["orders"].size(), prices.size()) << tab["orders"];
  std::map<std::string, double> ordered;
  for (const json& entry : tab["orders"]) {
    EXPECT_EQ(entry["order"]["quantity"], 1) << entry;
    ordered[entry.value("drink_name", "")] = entry["order"]["unit_price"].get<double>();
  }
  EXPECT_EQ(ordered, prices) << tab["orders"];
  std::map<std::string, json> stock_by_id;
  for (const json& drink : real_.call(http::verb::get, "/drinks", admin)) {
    stock_by_id[drink["id"]] = drink["stock"];
  }
  for (const auto& [name, id] : drink_ids) EXPECT_EQ(stock_by_id[id], kStock - 1) << name;
}

TEST_F(AppThroughTheWindow, AManagerAddsACustomerRaisesStockAndImportsStoreRoomItems) {
  const std::string admin = real_.sign_in(real_.admin());
  const std::string drink = "Window Stout";
  const std::string drink_id =
      real_.call(http::verb::post, "/drinks", admin, {{"name", drink}, {"price", 5}, {"stock", 3}})
          .at("id");
  const std::string customer = "Window Waiter";
  drive(sign_in_query(real_.admin()) + "&scenario=backoffice&customer=" + query_value(customer) +
            "&drink=" + query_value(drink),
        {"sign in", "add the customer", "raise the stock of " + drink, "import store-room items"});
  if (HasFatalFailure()) return;

  // The demo business starts with its regulars; the window adds one more.
  std::vector<std::string> customers;
  for (const json& entry : real_.call(http::verb::get, "/customers", admin)) {
    customers.push_back(entry["name"]);
  }
  EXPECT_EQ(std::ranges::count(customers, customer), 1) << customers.size();
  json stock;
  for (const json& entry : real_.call(http::verb::get, "/drinks", admin)) {
    if (entry["id"] == drink_id) stock = entry["stock"];
  }
  EXPECT_EQ(stock, 13) << "one step of ten up from 3";
  std::map<std::string, json> items;
  for (const json& item : real_.call(http::verb::get, "/warehouse", admin)) {
    items[item["name"]] = item;
  }
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items["Window Gin"]["supplier"], "Smith, Jones & Co");
  EXPECT_EQ(items["Window Gin"]["current_stock"], 12);
  EXPECT_EQ(items["Window Ice"]["cost_per_unit"], 0.5);
}

}  // namespace
}  // namespace tapro::shell
