// The whole service in-process on a free loopback port and a fresh database
// (see TestDatabase), with the cheapest password hashing, a clock the test moves, and a
// short heartbeat. Helpers seed businesses and accounts straight into the
// database and sign in over HTTP.
#pragma once

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>

#include "app/service_app.h"
#include "support/http_client.h"
#include "support/running_server.h"
#include "support/test_database.h"

namespace tapro::testing {

struct Account {
  std::string id;
  std::string business_id;
  std::string username;
  std::string password;
  std::string token;  // a signed-in access token
};

// Database workers enough for requests sent at once to be handled side by side.
inline constexpr std::size_t kManyWorkers = 8;

class TestService {
 public:
  // `workers` database workers: more let more requests run side by side.
  explicit TestService(ServerLimits limits = {}, StreamLimits streams = {},
                       std::size_t workers = 2);
  // Another instance of the service on this one's database, as behind a load
  // balancer (or after a restart, once this one is gone).
  std::unique_ptr<TestService> another_instance();

  unsigned short port() const { return server_->port(); }
  void advance_clock(std::chrono::seconds by) { offset_seconds_ += by.count(); }
  const DatabaseLocation& database_location() const { return database_->location(); }
  // The test's own connection to the service's database.
  Database& database() { return database_->connection(); }

  // A request with an optional bearer token and JSON body.
  Response call(http::verb method, std::string_view target, const std::string& token = "",
                const nlohmann::json& body = nullptr, Headers headers = {});

  // `count` copies of one request sent at once, each on a connection of its
  // own; the answers in no particular order.
  std::vector<Response> call_at_once(int count, http::verb method, std::string_view target,
                                     const std::string& token = "",
                                     const nlohmann::json& body = nullptr, Headers headers = {});

  // A new business (with `plan_id` when given) and its administrator, signed in.
  Account add_business(const std::string& name, const std::string& plan_id = "");
  // Another signed-in account of `business_id` with `role`.
  Account add_user(const std::string& business_id, const std::string& role);
  // A plan straight in the database.
  std::string add_plan(int max_bars, int max_users);
  std::string sign_in(const std::string& username, const std::string& password);
  // Creates the first operator and answers its signed-in console token.
  std::string add_operator(const std::string& username, const std::string& password);
  ServiceContext& context() { return app_->context(); }
  void publish(const std::string& business_id, const nlohmann::json& event) {
    context().events.publish(business_id, event);
  }
  // Runs SQL on the service's database, for seeding what no endpoint writes.
  void execute(const std::string& sql);

  // An instance on `database`, which its instances share.
  TestService(std::shared_ptr<TestDatabase> database, ServerLimits limits, StreamLimits streams,
              std::size_t workers = 2);

 private:
  std::shared_ptr<TestDatabase> database_;
  std::atomic<std::int64_t> offset_seconds_{0};
  asio::io_context io_;
  std::unique_ptr<ServiceApp> app_;
  std::unique_ptr<RunningServer> server_;
  int next_name_ = 0;
};

nlohmann::json json_of(const Response& response);
// How many of `answers` have each status.
std::map<http::status, int> status_counts(const std::vector<Response>& answers);
std::string message_of(const Response& response);
// `text` with every `from` replaced by `to`, for filling in seeding SQL.
std::string replace_all(std::string text, const std::string& from, const std::string& to);

}  // namespace tapro::testing
