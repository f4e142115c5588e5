// Input made to break the service: bodies nested deep enough to exhaust a
// recursive walk, times far outside any bar's life, overlong or broken query
// values and keys. Each answers a 400 that says what is wrong, and the
// service goes on serving everyone.
#include <gtest/gtest.h>

#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;
using testing::message_of;

// Sends refused and borderline requests to a running service and checks the status and the part of
// the message that names the culprit. Writes go through post(), which can send text that is not
// JSON at all, and reads go through the service's own call(). Row counts or a list read afterwards
// show that the refused requests stored nothing. The first two tests also send values at the very
// edge of what is accepted, so a limit set too tight fails them as surely as one set too loose.
class HostileInput : public testing::CounterFixture {
 protected:
  // The body is taken as finished text, since a JSON value could not hold a broken one such as
  // 50,000 unclosed braces. An empty key leaves the Idempotency-Key header out instead of sending
  // it empty.
  Response post(const Account& who, const std::string& target, std::string body,
                const std::string& key = "") {
    testing::Headers headers{{"Authorization", "Bearer " + who.token},
                             {"Content-Type", "application/json"}};
    if (!key.empty()) headers.emplace_back("Idempotency-Key", key);
    return testing::send_request(service_.port(), http::verb::post, target, headers,
                                 std::move(body));
  }
};

// A customer whose extra field `x` holds arrays `levels` deep.
std::string customer_nested(std::size_t levels) {
  // The object around the arrays is a level too: customer_nested(2) gives {"name": "Ann", "x":
  // [[]]}, three levels deep.
  return R"({"name": "Ann", "x": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

TEST_F(HostileInput, ADeepBodyIsRefusedNamingTheLimitAndOthersAreStillServed) {
  const Account server = service_.add_user(admin_.business_id, "server");
  const std::vector<std::string> deep_bodies{
      std::string(100'000, '[') + std::string(100'000, ']'),
      std::string(50'000, '{'),  // deep before it is even broken
      [] {
        // Objects instead of arrays, each one closed again, so the text is valid JSON and its
        // depth is the one thing to refuse.
        std::string body;
        for (int level = 0; level < 20'000; ++level) body += R"({"a":)";
        return body + "1" + std::string(20'000, '}');
      }(),
      customer_nested(64),  // with the customer's own object: 65 levels
  };
  int key = 0;
  for (const std::string& body : deep_bodies) {
    for (const bool keyed : {true, false}) {
      // The counter gives the four keyed requests keys of their own, deep-1 to deep-4, so that
      // none can be taken for a repeat of another.
      const Response refused =
          post(server, "/customers", body, keyed ? "deep-" + std::to_string(++key) : "");
      // A body runs to as many as 200,000 characters, so a failure prints just its start.
      EXPECT_EQ(refused.result(), http::status::bad_request) << body.substr(0, 40);
      EXPECT_NE(message_of(refused).find("nested more than 64 levels deep"), std::string::npos)
          << refused.body();
    }
  }
  // 63 arrays and the customer's object make exactly 64 levels, the deepest body that must still
  // be taken.
  const Response deepest_taken = post(server, "/customers", customer_nested(63), "deep-taken");
  EXPECT_EQ(deepest_taken.result(), http::status::created) << deepest_taken.body();

  const Account other = service_.add_business("Red Fox");
  EXPECT_EQ(service_.call(http::verb::get, "/customers", other.token).result(), http::status::ok);
  // The one customer listed is the one taken at 64 levels; the eight refused requests left none
  // behind.
  EXPECT_EQ(json_of(service_.call(http::verb::get, "/customers", admin_.token)).size(), 1u);
}

TEST_F(HostileInput, TimesOutsideTheYearsOfABarAreRefusedNamingTheField) {
  const std::string ann = seed_customer("Ann");
  // Builds a paid tab for a customer that exists, with a single time field set, so that a refusal
  // can be put down to that field.
  const auto restored_tab = [&](const std::string& field, const std::string& time) {
    nlohmann::json tab{{"customer_id", ann}, {"status", "paid"}};
    tab[field] = time;
    return nlohmann::json{{"tab", tab}}.dump();
  };
  struct Case {
    std::string target;
    std::string body;  // empty for a GET
    std::string field;
  };
  // 1999-12-31 and 2101-01-01 lie one day outside the accepted years. 2262-04-12 is the first full
  // day that a signed 64-bit count of nanoseconds since 1970 cannot hold. The since and until
  // values also come as bare numbers, one negative and one of twenty digits that is too large for
  // 64 bits.
  const std::vector<Case> cases{
      {"/reports/end-of-day?date=9999-12-31", "", "date"},
      {"/reports/end-of-day?date=0000-01-01", "", "date"},
      {"/reports/end-of-day?date=2262-04-12", "", "date"},
      {"/reports/takings?from=1999-12-31", "", "from"},
      {"/reports/takings?to=2101-01-01", "", "to"},
      {"/audit-logs?since=2426-01-31T14:00:00Z", "", "since"},
      {"/audit-logs?until=9999-12-31", "", "until"},
      {"/audit-logs?since=-1", "", "since"},
      {"/audit-logs?until=99999999999999999999", "", "until"},
      {"/tabs", restored_tab("opened_at", "2426-01-31T14:00:00.000Z"), "opened_at"},
      {"/tabs", restored_tab("closed_at", "0000-01-01T00:00:00Z"), "closed_at"},
      {"/tabs", restored_tab("opened_at", "1841-01-01T00:00:00Z"), "opened_at"},
  };
  for (const Case& input : cases) {
    const Response response = input.body.empty()
                                  ? service_.call(http::verb::get, input.target, admin_.token)
                                  : post(admin_, input.target, input.body);
    EXPECT_EQ(response.result(), http::status::bad_request) << input.target << input.body;
    EXPECT_NE(message_of(response).find("Field " + input.field), std::string::npos)
        << response.body();
  }
  // The refused tabs must leave no row, so the time has to be checked before anything is stored
  // for good.
  EXPECT_EQ(count_rows("tabs"), 0);

  // The first and last days of the range must be accepted, whether given as a plain date or as a
  // full time.
  for (const std::string target :
       {"/reports/end-of-day?date=2100-12-31", "/reports/takings?from=2000-01-01&to=2100-12-31",
        "/audit-logs?since=2000-01-01&until=2100-12-31T23:59:59Z"}) {
    EXPECT_EQ(service_.call(http::verb::get, target, admin_.token).result(), http::status::ok)
        << target;
  }
  const Response last_day =
      post(admin_, "/tabs", restored_tab("opened_at", "2100-12-31T23:59:59Z"));
  ASSERT_EQ(last_day.result(), http::status::created) << last_day.body();
  // The time comes back in the service's own form, with milliseconds added.
  EXPECT_EQ(json_of(last_day)["tab"]["opened_at"], "2100-12-31T23:59:59.000Z");
}

TEST_F(HostileInput, OverlongOrBrokenQueryValuesAndKeysAreRefusedNamingThem) {
  // 201 characters is one over the limit. FF and FE occur nowhere in UTF-8, C0 AF is an overlong
  // spelling of a slash, and ED A0 80 encodes a surrogate; a check that looked just at lead and
  // continuation bytes would let the last two through.
  const std::vector<std::pair<std::string, std::string>> queries{
      {"/tabs?served_by=" + std::string(201, 'a'), "Query value served_by is longer than 200"},
      {"/tabs?bar_id=%FF%FE", "Query value bar_id is not valid UTF-8"},
      {"/tabs?bar_id=%C0%AF", "Query value bar_id is not valid UTF-8"},
      {"/audit-logs?since=%ED%A0%80", "Query value since is not valid UTF-8"},
  };
  for (const auto& [target, message] : queries) {
    const Response response = service_.call(http::verb::get, target, admin_.token);
    EXPECT_EQ(response.result(), http::status::bad_request) << target;
    EXPECT_NE(message_of(response).find(message), std::string::npos) << response.body();
  }
  // The first key is valid UTF-8 but not ASCII, so keys are held to a stricter rule than query
  // values. The others hold a space and one character too many.
  for (const std::string& key :
       std::vector<std::string>{"cl\xC3\xA9", "two words", std::string(201, 'k')}) {
    const Response response = post(admin_, "/customers", R"({"name": "Ann"})", key);
    EXPECT_EQ(response.result(), http::status::bad_request) << key;
    EXPECT_NE(message_of(response).find("Idempotency-Key"), std::string::npos) << response.body();
  }
  // The body sent with these keys is a good customer, so a key checked after the write would show
  // here as a row.
  EXPECT_EQ(count_rows("customers"), 0);
}

}  // namespace
}  // namespace tapro
