// Every route of the service meets a fixed, seeded set of hostile requests,
// sent by each kind of caller: bodies nested deep, huge and negative numbers,
// wrong types, overlong text, NUL and broken UTF-8, impossible dates,
// malformed JSON, odd ids in path segments and odd query values. No answer
// may be a 5xx, and the service must still answer afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

#include "app/service_routes.h"
#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::Account;
using testing::Headers;

// Every field name a body is read for, and the times a till may send.
const std::vector<std::string> kBodyFields{"action",
                                           "amount",
                                           "bar_id",
                                           "barcode",
                                           "billing_period",
                                           "category",
                                           "closed_at",
                                           "cost_per_unit",
                                           "created_at",
                                           "current_password",
                                           "current_stock",
                                           "customer_id",
                                           "date",
                                           "details",
                                           "drink_id",
                                           "email",
                                           "entity_id",
                                           "entity_type",
                                           "expected_stock",
                                           "icon",
                                           "id",
                                           "is_active",
                                           "items",
                                           "location",
                                           "max_bars",
                                           "max_drinks",
                                           "max_unpaid_limit",
                                           "max_users",
                                           "min_stock_level",
                                           "name",
                                           "new_password",
                                           "notes",
                                           "opened_at",
                                           "opened_by",
                                           "orders",
                                           "owner_email",
                                           "paid_amount",
                                           "password",
                                           "payment_method",
                                           "phone",
                                           "pinned",
                                           "plan_id",
                                           "price",
                                           "quantity",
                                           "refresh_token",
                                           "role",
                                           "selling_price",
                                           "status",
                                           "stock",
                                           "supplier",
                                           "tab",
                                           "tab_id",
                                           "total_amount",
                                           "transfer_type",
                                           "trust_level",
                                           "unit",
                                           "unit_price",
                                           "username",
                                           "value",
                                           "warehouse_id",
                                           "warehouse_item_id"};

// Wraps the number 1 from the inside out, one array for each pass: nested_arrays(2) goes from 1 to
// [1] to [[1]]. Zero levels give back the bare 1.
nlohmann::json nested_arrays(int levels) {
  nlohmann::json value = 1;
  // json::array() is spelled out because a braced list holding a single json value may be taken as
  // a copy of it instead of a one-element array. The move hands the inner value over, so a deep
  // value is not copied again at each level.
  for (int level = 0; level < levels; ++level) value = nlohmann::json::array({std::move(value)});
  return value;
}

// Values that each break some naive reader of a field.
std::vector<nlohmann::json> hostile_values() {
  using Limits = std::numeric_limits<std::int64_t>;
  // The text in this list is all valid UTF-8, because these values go through dump(), which throws
  // on broken UTF-8; broken text belongs in raw_bodies(). The NUL string is given its length, as a
  // plain literal would end after the "a". The last entry becomes an object, since each of its
  // inner pairs starts with a string.
  return {nullptr,
          true,
          0,
          -1,
          0.005,
          1e308,
          -1e308,
          Limits::max(),
          Limits::min(),
          std::numeric_limits<std::uint64_t>::max(),
          "",
          "-1",
          "99999999999999999999",
          std::string(100'000, 'x'),
          std::string("a\0b", 3),
          "9999-12-31T23:59:59Z",
          "0000-01-01",
          "2426-01-31T14:00:00.000Z",
          "main",
          "../../etc/passwd",
          "'; DROP TABLE tabs; --",
          "\xF0\x9F\x8D\xBA",
          nlohmann::json::array(),
          nlohmann::json::object(),
          nested_arrays(60),
          nlohmann::json::array({nlohmann::json::object(), 1, "x"}),
          {{"id", "x"}, {"name", 7}}};
}

// Bodies no JSON reader builds: broken JSON, broken UTF-8, nesting far past
// any limit, and a list far longer than any route takes.
std::vector<std::string> raw_bodies() {
  // The 20,000 openings are matched by as many closing braces around a 1, so this body is
  // well-formed JSON and only its depth is unusual.
  std::string deep_objects;
  for (int level = 0; level < 20'000; ++level) deep_objects += R"({"a":)";
  deep_objects += "1" + std::string(20'000, '}');
  // Each of the 5,000 items leaves a comma behind it, so the closing text starts with one more
  // empty object to keep the list valid: 5,001 items in all.
  std::string long_list = R"({"items": [)";
  for (int item = 0; item < 5'000; ++item) long_list += R"({"name": "x"},)";
  long_list += "{}]}";
  // These go out as they stand, without dump(), so they can hold what a json value cannot. The
  // three NULs need their explicit length. The lone surrogate sits in a raw string literal, so its
  // backslash reaches the JSON reader as an escape. The body with "name" twice gives it two types,
  // text and then a number.
  return {"",
          "{",
          "}",
          "[",
          "null",
          "[]",
          "\"text\"",
          "1e999",
          "-",
          std::string("\0\0\0", 3),
          "{\"name\": \"\xFF\xFE\"}",
          "{\"name\": \"\xC0\xAF\", \"id\": \"\xED\xA0\x80\"}",
          R"({"name": "a", "name": 1})",
          R"({"name": "\ud800"})",
          std::string(100'000, '[') + std::string(100'000, ']'),
          deep_objects,
          R"({"tab": )" + nested_arrays(70).dump() + "}",
          long_list};
}

// Odd path segments (percent-encoded where the raw bytes could not be sent).
const std::vector<std::string> kOddPathSegments{"x",
                                                "0",
                                                "-1",
                                                "99999999999999999999",
                                                std::string(300, 'a'),
                                                "%00",
                                                "%FF%FE",
                                                "%2e%2e",
                                                "a%2Fb",
                                                "%zz",
                                                "%",
                                                "demo",
                                                "main",
                                                "%F0%9F%8D%BA",
                                                "null"};

// Each entry brings its own question mark, so it can be appended straight to a path; the empty one
// stands for a request without a query. Among the rest are a day that does not exist, a key given
// several times, and broken percent escapes.
const std::vector<std::string> kOddQueryStrings{"",
                                                "?date=9999-12-31",
                                                "?date=0000-01-01&bar_id=main",
                                                "?from=-1&to=99999999999999999999",
                                                "?from=2026-02-30",
                                                "?since=2426-01-31T14:00:00Z&until=x",
                                                "?limit=-1",
                                                "?limit=99999999999999999999",
                                                "?bar_id=%00",
                                                "?bar_id=%FF%FE",
                                                "?served_by=" + std::string(300, 'a'),
                                                "?bar_id=a&bar_id=b&bar_id",
                                                "?%=%&=&&",
                                                "?date=" + std::string(2'000, '9')};

// Sets up one business with a caller for each staff role, an operator and a few stored records, so
// that hostile requests can also name things that exist and get further than a failed lookup. The
// helpers below draw from one generator, so adding, removing or reordering a draw changes the
// requests that follow.
class RouteFuzz : public testing::CounterFixture {
 protected:
  RouteFuzz() {
    for (const std::string role : {"supervisor", "bartender", "server"}) {
      staff_.push_back(service_.add_user(admin_.business_id, role));
    }
    operator_token_ = service_.add_operator("console", "operator password");
    const std::string customer = seed_customer("Ann");
    const std::string drink = seed_drink("Lager", 250, 100);
    const std::string tab = opened_tab(admin_, customer);
    // The tab needs the customer, and the order needs both the tab and the drink, so these are
    // made in that order.
    real_ids_ = {customer, drink, tab, added_order(admin_, tab, drink), add_bar(admin_, "Roof")};
  }

  // The list must not be empty, as the modulo would then divide by zero. Plain modulo is used on
  // the generator's output, which the standard fixes, while it leaves the results of its
  // distributions to each library.
  std::string pick(const std::vector<std::string>& list) { return list[rng_() % list.size()]; }

  // A body with a few fields, each holding a hostile value; some nest
  // another such body, as a restore's tab and a batch's items do.
  nlohmann::json hostile_body(int depth = 0) {
    // Built once and shared by all calls, since it includes a text of 100,000 characters.
    static const std::vector<nlohmann::json> values = hostile_values();
    // Starts as an object so that a body for which no field is drawn is sent as {} and not as
    // null.
    nlohmann::json body = nlohmann::json::object();
    for (const std::string& field : kBodyFields) {
      // Each field is kept one time in six, so a body has about ten of the 61 names on average, in
      // a different mix each time.
      if (rng_() % 6 != 0) continue;
      // Only the outermost body nests others. An inner body may still have a "tab", "items" or
      // "orders" field, but it gets a plain value there, which ends the recursion after one level.
      if (depth == 0 && (field == "tab" || field == "items" || field == "orders")) {
        nlohmann::json inner = hostile_body(depth + 1);
        // A tab is a single object, while items and orders are lists of two separately drawn
        // bodies.
        body[field] = field == "tab" ? inner : nlohmann::json::array({inner, hostile_body(1)});
      } else if (rng_() % 4 == 0) {
        // One time in four the field gets a stored id, whatever the field is: "tab_id" may name
        // the real tab or a drink, and "price" may hold an id.
        body[field] = pick(real_ids_);
      } else {
        body[field] = values[rng_() % values.size()];
      }
    }
    return body;
  }

  // The pattern's path with each ":name" filled by `segment`, or by a
  // choice of odd and real ids when none is given.
  std::string path_of(const std::string& pattern, const std::string& segment = "") {
    std::string path;
    // Starts after the leading slash. For "/tabs/:id" the first pass takes "tabs" (1 to 5), the
    // second takes ":id" (6 to the end at 9), and the next start, 10, ends the loop.
    std::size_t at = 1;
    // The comparison includes the size so that a trailing slash survives: "/a/" yields "a" and
    // then an empty part, which puts the slash back.
    while (at <= pattern.size()) {
      const std::size_t end = std::min(pattern.find('/', at), pattern.size());
      const std::string part = pattern.substr(at, end - at);
      const bool param = part.starts_with(':');
      // A given segment fills every parameter of the pattern, while without one each parameter is
      // drawn separately. Segments go in unescaped, since the odd ones are already written as they
      // should be sent.
      path += "/" + (!param             ? part
                     : !segment.empty() ? segment
                     : rng_() % 2 == 0  ? pick(real_ids_)
                                        : pick(kOddPathSegments));
      at = end + 1;
    }
    // Only an empty pattern gets here with an empty path; "/" already yields itself through the
    // loop.
    return path.empty() ? "/" : path;
  }

  // Sends one request and checks only that the status is below 500, so refusals such as 400 or 404
  // pass. A failed check does not stop the test, so one run can report several bad requests.
  void expect_no_server_error(http::verb method, const std::string& target,
                              const std::string& token, const std::string& body) {
    Headers headers{{"Content-Type", "application/json"}};
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    // About half the requests carry a key with a random number in it, so handling with and without
    // a key is met, even on routes that have no use for one.
    if (rng_() % 2 == 0) headers.emplace_back("Idempotency-Key", "fuzz-" + std::to_string(rng_()));
    const Response response = testing::send_request(service_.port(), method, target, headers, body);
    // The target and body are cut to 120 characters because some bodies run to 200,000.
    EXPECT_LT(response.result_int(), 500) << http::to_string(method) << " " << target.substr(0, 120)
                                          << " " << body.substr(0, 120) << ": " << response.body();
  }

  std::vector<Account> staff_;  // the roles below the administrator
  std::string operator_token_;
  std::vector<std::string> real_ids_;
  std::mt19937 rng_{20260131};  // one seed: every run sends the same requests
};

// Each route gets 18 raw bodies, 12 drawn bodies, 14 queries and two requests from each of three
// staff accounts: 50 requests, or 65 when the path has a parameter and the 15 odd segments are
// tried as well.
TEST_F(RouteFuzz, NoRouteAnswersHostileInputWithAServerError) {
  // This router is only asked for its list of routes, so a route added through add_service_routes
  // is tested without a change here. The requests themselves go to the running service.
  Router router;
  add_service_routes(router, service_.context());
  std::vector<std::string> routes = router.routes();
  // Its answer is a stream that lasts as long as the sign-in.
  std::erase(routes, "GET /events");
  // Last, as it ends the sign-in the other requests use.
  std::ranges::stable_partition(
      routes, [](const std::string& route) { return route != "POST /auth/logout"; });
  // Without this, an empty or shortened list would let the loops below pass while testing little
  // or nothing.
  ASSERT_GT(routes.size(), 50u);

  const std::vector<std::string> raw = raw_bodies();
  for (const std::string& route : routes) {
    // A route is listed as verb, space, pattern: "POST /auth/logout" splits into "POST" and
    // "/auth/logout".
    const auto space = route.find(' ');
    const http::verb method = http::string_to_verb(route.substr(0, space));
    const std::string pattern = route.substr(space + 1);
    const bool has_params = pattern.find(':') != std::string::npos;
    const std::string token = pattern.starts_with("/super-admin") ? operator_token_ : admin_.token;
    // Names the route in each failure, as the target alone shows the filled-in ids and not the
    // pattern.
    SCOPED_TRACE(route);

    for (const std::string& body : raw) {
      expect_no_server_error(method, path_of(pattern) + pick(kOddQueryStrings), token, body);
    }
    for (int round = 0; round < 12; ++round) {
      expect_no_server_error(method, path_of(pattern) + pick(kOddQueryStrings), token,
                             hostile_body().dump());
    }
    // Without a parameter every segment would give the same path, so the list is then empty.
    for (const std::string& segment : has_params ? kOddPathSegments : std::vector<std::string>{}) {
      expect_no_server_error(method, path_of(pattern, segment), token, hostile_body().dump());
    }
    // The body is a plain {} here, so that a failure points to the query or the path.
    for (const std::string& query : kOddQueryStrings) {
      expect_no_server_error(method, path_of(pattern) + query, token, "{}");
    }
    // Staff tokens are sent to all routes, the "/super-admin" ones included, so those also meet
    // callers of the wrong kind.
    for (const Account& account : staff_) {
      expect_no_server_error(method, path_of(pattern) + pick(kOddQueryStrings), account.token,
                             hostile_body().dump());
      expect_no_server_error(method, path_of(pattern), account.token, pick(raw));
    }
  }
  // A crash or hang caused by the last requests would show up here.
  EXPECT_EQ(service_.call(http::verb::get, "/health").result(), http::status::ok);
}

}  // namespace
}  // namespace tapro
