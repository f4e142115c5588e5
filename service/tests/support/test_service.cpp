/*
 * Runs the service behind a RunningServer on the test's database and gives tests a way to call it.
 * Seeding helpers write rows through the test's own connection, then sign in over HTTP, so the
 * tokens they answer come from the real login endpoints. Instances made by another_instance share
 * the database, which lives until the last of them is gone. The server is declared last and so
 * destroyed first, which stops the app and joins the io thread before the rest goes.
 */
#include "support/test_service.h"

#include <latch>
#include <thread>

#include "api/ids.h"
#include "businesses/business_records.h"
#include "http/json.h"
#include "operators/first_operator.h"
#include "users/user_fields.h"

namespace tapro::testing {

TestService::TestService(ServerLimits limits, StreamLimits streams, std::size_t workers)
    : TestService(std::make_shared<TestDatabase>(), limits, streams, workers) {}

std::unique_ptr<TestService> TestService::another_instance() {
  // The new instance has default limits and its own clock offset, so advancing this one's clock
  // does not move the other's.
  return std::make_unique<TestService>(database_, ServerLimits{}, StreamLimits{});
}

TestService::TestService(std::shared_ptr<TestDatabase> database, ServerLimits limits,
                         StreamLimits streams, std::size_t workers)
    : database_(std::move(database)) {
  ServiceConfig config{.database = database_location(),
                       .allowed_origins = {"http://localhost:8080"},
                       .hash_cost = HashCost::lowest_for_tests(),
                       .clock =
                           [this] {
                             // The service reads the time through this function, so advance_clock
                             // takes effect at once on a running service; the offset is atomic
                             // because other threads may read it meanwhile.
                             return std::chrono::system_clock::now() +
                                    std::chrono::seconds(offset_seconds_.load());
                           },
                       .heartbeat = std::chrono::milliseconds(200),
                       .workers = workers,
                       .streams = streams};
  app_ = std::make_unique<ServiceApp>(io_, std::move(config));
  // The app's stop runs as on_stop, on the io thread, to end its long-lived work; otherwise the
  // server's destructor could wait forever.
  server_ = std::make_unique<RunningServer>(io_, app_->handler(), json_error, limits,
                                            [this] { app_->stop(); });
}

Response TestService::call(http::verb method, std::string_view target, const std::string& token,
                           const nlohmann::json& body, Headers headers) {
  if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
  std::string text;
  // A null body means no body at all, while an empty object is sent as "{}".
  if (!body.is_null()) {
    headers.emplace_back("Content-Type", "application/json");
    text = body.dump();
  }
  return send_request(port(), method, target, headers, text);
}

std::vector<Response> TestService::call_at_once(int count, http::verb method,
                                                std::string_view target, const std::string& token,
                                                const nlohmann::json& body, Headers headers) {
  // Sized before any thread starts, so each sender writes to its own element and none of them
  // moves.
  std::vector<Response> answers(static_cast<std::size_t>(count));
  std::latch ready(count);
  {
    // The jthreads join at the end of this block, so the answers are complete before they are
    // returned.
    std::vector<std::jthread> senders;
    for (Response& answer : answers) {
      senders.emplace_back([&] {
        // Nobody sends until all `count` threads have arrived, which makes the requests overlap as
        // closely as possible.
        ready.arrive_and_wait();
        answer = call(method, target, token, body, headers);
      });
    }
  }
  return answers;
}

void TestService::execute(const std::string& sql) { database().execute(sql); }

std::string TestService::sign_in(const std::string& username, const std::string& password) {
  const Response response =
      call(http::verb::post, "/auth/login", "", {{"username", username}, {"password", password}});
  // Throws instead of recording a test failure, since seeding cannot go on without a token.
  if (response.result() != http::status::ok) {
    throw std::runtime_error("sign-in of " + username + " failed: " + response.body());
  }
  return json_of(response).at("access_token");
}

Account TestService::add_business(const std::string& name, const std::string& plan_id) {
  const std::string business_id = new_uuid();
  {
    // An empty plan_id becomes nullopt, a business without a plan. The creation time comes from
    // the service's clock, so it follows advance_clock.
    insert_business(
        database(),
        {business_id, name, "", plan_id.empty() ? std::nullopt : std::optional(plan_id)},
        iso_time(app_->context().clock()));
  }
  return add_user(business_id, "admin");
}

Account TestService::add_user(const std::string& business_id, const std::string& role) {
  // Names look like "admin-1-" plus eight characters of a UUID: the counter tells accounts of this
  // instance apart, the UUID part those of instances sharing the database.
  Account account{new_uuid(), business_id,
                  role + "-" + std::to_string(++next_name_) + "-" + new_uuid().substr(0, 8),
                  "secret " + new_uuid().substr(0, 6), ""};
  {
    // Only the hash is stored; the plain password stays in the account for signing in below and
    // later.
    insert_user(database(),
                {account.id, business_id, "Name of " + account.username, account.username, "", role,
                 app_->context().hasher.hash(account.password)},
                iso_time(app_->context().clock()));
  }
  account.token = sign_in(account.username, account.password);
  return account;
}

std::string TestService::add_plan(int max_bars, int max_users) {
  const std::string id = new_uuid();
  // The INSERT names no columns, so the values must keep the order of the columns in plans.
  database().execute("INSERT INTO plans VALUES ('" + id + "', 'Small', 2900, 'monthly', " +
                     std::to_string(max_bars) + ", " + std::to_string(max_users) +
                     ", 100, 1, 0, '2026-01-01T00:00:00.000Z')");
  return id;
}

std::string TestService::add_operator(const std::string& username, const std::string& password) {
  {
    ensure_first_operator(database(), app_->context().hasher, username, password,
                          app_->context().clock());
  }
  const Response response = call(http::verb::post, "/super-admin/login", "",
                                 {{"username", username}, {"password", password}});
  if (response.result() != http::status::ok) {
    throw std::runtime_error("operator sign-in failed: " + response.body());
  }
  // The operator login answers its token under "token", where /auth/login uses "access_token".
  return json_of(response).at("token");
}

// Throws when the body is not valid JSON, which fails the test.
nlohmann::json json_of(const Response& response) { return nlohmann::json::parse(response.body()); }

std::map<http::status, int> status_counts(const std::vector<Response>& answers) {
  std::map<http::status, int> counts;
  // A new status starts at 0, so answers of 201, 409 and 409 give 1 for 201 and 2 for 409.
  for (const Response& answer : answers) ++counts[answer.result()];
  return counts;
}

std::string message_of(const Response& response) {
  // Parsing without exceptions gives a discarded value for a body that is not JSON; that is no
  // object, so the result is empty text.
  const auto body = nlohmann::json::parse(response.body(), nullptr, false);
  return body.is_object() && body.contains("message") ? body["message"].get<std::string>() : "";
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so `to` may contain `from`: "a" to "aa" turns
  // "aba" into "aabaa". `from` must not be empty, as empty text matches everywhere.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace tapro::testing
