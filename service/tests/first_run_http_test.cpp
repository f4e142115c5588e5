// The first run: while the service holds no business, GET /setup says so
// and POST /setup creates the bar and its owner and signs the owner in; from
// another machine only with the set-up code printed at start. Other
// machines are played by a trusted proxy's X-Forwarded-For.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "setup/setup_code.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::json_of;
using testing::message_of;
using testing::TestService;

constexpr const char* kNeedsCode = "Enter the set-up code from the server's log";
constexpr const char* kAlreadySetUp = "This Tapro service already has a business: sign in instead";
// Ends in a space, so that cutting this prefix off the printed line leaves the code alone.
constexpr const char* kAnnouncement = "Set-up code for the first business: ";

// A complete set-up request that tests then spoil or vary. Without a code the setup_code field is
// left out altogether, not sent empty.
nlohmann::json setup_body(const std::string& username, const std::string& code = "") {
  nlohmann::json body = {{"business_name", "The Anchor"},
                         {"owner_name", "Rosa Marquez"},
                         {"username", username},
                         {"password", "harbour lights"}};
  if (!code.empty()) body["setup_code"] = code;
  return body;
}

// The service trusts the loopback address as a proxy, so the address a test puts in
// X-Forwarded-For is taken as the client's. Requests carry no token, as there is no account to
// sign in with before the first business exists.
class FirstRun : public ::testing::Test {
 protected:
  FirstRun()
      : service_(ServerLimits{.trusted_proxies = {"127.0.0.1"}}, {}, testing::kManyWorkers) {}

  // Empty `address`: from the service's own machine.
  Response set_up(const nlohmann::json& body, const std::string& address = "") {
    return service_.call(http::verb::post, "/setup", "", body, forwarded_for(address));
  }
  nlohmann::json state(const std::string& address = "") {
    return json_of(service_.call(http::verb::get, "/setup", "", nullptr, forwarded_for(address)));
  }
  // The code as the service prints it at start.
  std::string printed_code() {
    // There is no line once a business exists, so this must be called before the set-up; a missing
    // line fails the test and gives an empty code.
    const auto line = setup_code_announcement(service_.database(), service_.context().setup_code);
    EXPECT_TRUE(line && line->starts_with(kAnnouncement)) << line.value_or("no line");
    return line ? line->substr(std::string(kAnnouncement).size()) : "";
  }
  std::int64_t businesses() {
    return service_.database().query("SELECT COUNT(*) FROM businesses").front().integer(0);
  }

  // An empty address sends no header at all, which leaves the connection's own loopback address as
  // the client's.
  static testing::Headers forwarded_for(const std::string& address) {
    if (address.empty()) return {};
    return {{"X-Forwarded-For", address}};
  }

  TestService service_;
};

TEST_F(FirstRun, FromTheServersMachineCreatesTheBarAndSignsItsOwnerIn) {
  EXPECT_EQ(state(), nlohmann::json({{"needed", true}, {"code_required", false}}));

  const Response created = set_up(setup_body("rosa"));
  ASSERT_EQ(created.result(), http::status::created) << created.body();
  const nlohmann::json answer = json_of(created);
  for (const char* field : {"access_token", "refresh_token", "device_key"}) {
    // A missing field reads as an empty string here, so it fails just as an empty one does.
    EXPECT_FALSE(answer.value(field, "").empty()) << field;
  }
  EXPECT_EQ(answer["user"].value("username", ""), "rosa");
  EXPECT_EQ(answer["user"].value("name", ""), "Rosa Marquez");
  EXPECT_EQ(answer["user"].value("role", ""), "admin");

  // Reading the settings with the token just issued shows both that the token works and that the
  // business name was stored.
  const Response settings = service_.call(http::verb::get, "/settings", answer["access_token"]);
  ASSERT_EQ(settings.result(), http::status::ok) << settings.body();
  EXPECT_NE(settings.body().find(R"({"key":"businessName","value":"The Anchor"})"),
            std::string::npos)
      << settings.body();
  // The owner signs in again with the chosen password.
  EXPECT_FALSE(service_.sign_in("rosa", "harbour lights").empty());
  EXPECT_EQ(state(), nlohmann::json({{"needed", false}, {"code_required", false}}));
}

TEST_F(FirstRun, RefusesFieldsABarCannotUse) {
  struct Case {
    std::string field;
    nlohmann::json value;
  };
  const Case cases[] = {{"business_name", ""},
                        {"business_name", std::string(101, 'a')},
                        {"owner_name", ""},
                        {"username", ""},
                        {"password", "short"}};
  for (const auto& [field, value] : cases) {
    // Starts from a complete body each time and spoils one field, so the refusal can be put down
    // to that field.
    nlohmann::json body = setup_body("rosa");
    body[field] = value;
    EXPECT_EQ(set_up(body).result(), http::status::bad_request) << field << " " << value;
  }
  EXPECT_EQ(businesses(), 0);
}

TEST_F(FirstRun, FromAnotherMachineTakesOnlyThePrintedCodeAndOnlyOnce) {
  const std::string till = "192.0.2.20";
  EXPECT_EQ(state(till), nlohmann::json({{"needed", true}, {"code_required", true}}));
  const std::string code = printed_code();
  ASSERT_EQ(code.size(), 9u) << code;
  std::string wrong = code;
  // Changes the last character alone, 4 to 5 for example, with 9 going round to 0. The wrong code
  // keeps the right length, so it is refused for its value and not for its shape.
  wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);

  // No code and a wrong code get the same answer.
  for (const std::string& sent : {std::string(), wrong}) {
    const Response refused = set_up(setup_body("rosa", sent), till);
    EXPECT_EQ(refused.result(), http::status::forbidden) << sent;
    EXPECT_EQ(message_of(refused), kNeedsCode) << sent;
  }
  EXPECT_EQ(businesses(), 0);

  ASSERT_EQ(set_up(setup_body("rosa", code), till).result(), http::status::created);
  // The code is still reported as required after the set-up: that field follows the caller's
  // address, while "needed" follows whether a business exists.
  EXPECT_EQ(state(till), nlohmann::json({{"needed", false}, {"code_required", true}}));
  // The code was right a moment ago, but the existing business now decides the answer: conflict,
  // not forbidden.
  const Response again = set_up(setup_body("other", code), till);
  EXPECT_EQ(again.result(), http::status::conflict);
  EXPECT_EQ(message_of(again), kAlreadySetUp);
}

// A proxy on the server the service was not told to trust still relays
// another machine: its request needs the code, as that machine's would.
TEST(FirstRunBehindAProxy, ThatIsNotTrustedNeedsTheCodeForAnotherMachine) {
  TestService service;
  struct Case {
    std::string forwarded_for;
    bool code_required;
  };
  // The header isn't believed as an address, yet it shows that the request may have been relayed.
  // With no header or just the loopback address no code is needed. A different address, even
  // listed after the loopback one, or text that is no address calls for the code.
  for (const auto& [forwarded_for, code_required] :
       {Case{"", false}, Case{"127.0.0.1", false}, Case{"192.0.2.50", true},
        Case{"127.0.0.1, 192.0.2.50", true}, Case{"not-an-address", true}}) {
    const testing::Headers headers = forwarded_for.empty()
                                         ? testing::Headers{}
                                         : testing::Headers{{"X-Forwarded-For", forwarded_for}};
    const nlohmann::json state =
        json_of(service.call(http::verb::get, "/setup", "", nullptr, headers));
    // The fallback is the opposite of what is expected, so an answer without the field fails.
    EXPECT_EQ(state.value("code_required", !code_required), code_required) << forwarded_for;
    // Posting in these cases would create the business and end the first run for the cases that
    // follow.
    if (!code_required) continue;
    const Response refused =
        service.call(http::verb::post, "/setup", "", setup_body("rosa"), headers);
    EXPECT_EQ(refused.result(), http::status::forbidden) << forwarded_for;
  }
}

TEST_F(FirstRun, WrongCodesFromOneAddressAreSlowedDown) {
  const std::string code = printed_code();
  const std::string guesser = "192.0.2.30";
  bool slowed = false;
  // Stops at the first 429, which has to come within ten wrong codes. The guesses run from
  // 0000-0000 to 0000-0009 and have the nine characters of a real code.
  for (int guess = 0; guess < 10 && !slowed; ++guess) {
    slowed = set_up(setup_body("rosa", "0000-000" + std::to_string(guess)), guesser).result() ==
             http::status::too_many_requests;
  }
  ASSERT_TRUE(slowed);
  // Even the right code is turned away now, so a guesser learns nothing more by going on.
  EXPECT_EQ(set_up(setup_body("rosa", code), guesser).result(), http::status::too_many_requests);
  // The guesser holds nobody else up.
  EXPECT_EQ(set_up(setup_body("rosa", code), "192.0.2.31").result(), http::status::created);
}

TEST_F(FirstRun, IsRefusedOnceABusinessExists) {
  // This business isn't made through POST /setup, so what closes the first run is that a business
  // exists, not that the set-up was used.
  service_.add_business("Blue Lagoon");
  EXPECT_EQ(state(), nlohmann::json({{"needed", false}, {"code_required", false}}));
  EXPECT_EQ(setup_code_announcement(service_.database(), service_.context().setup_code),
            std::nullopt);
  const Response refused = set_up(setup_body("rosa"));
  EXPECT_EQ(refused.result(), http::status::conflict);
  EXPECT_EQ(message_of(refused), kAlreadySetUp);
  EXPECT_EQ(businesses(), 1);
}

TEST_F(FirstRun, OfSetUpsSentAtOnceExactlyOneMakesTheBar) {
  constexpr int kAtOnce = 4;
  std::vector<Response> answers(kAtOnce);
  // Holds every sender until all four have started, so that their requests overlap instead of
  // running one after another.
  std::latch ready(kAtOnce);
  {
    // The threads join when this vector goes out of scope at the end of the block, before the
    // answers are read. The answers and the latch are declared outside it and so outlive the
    // threads.
    std::vector<std::jthread> senders;
    for (int n = 0; n < kAtOnce; ++n) {
      senders.emplace_back([&, n] {
        ready.arrive_and_wait();
        // Different usernames, so the three that lose do so because a business exists and not
        // because a username is taken.
        answers[n] = set_up(setup_body("owner-" + std::to_string(n)));
      });
    }
  }
  EXPECT_EQ(testing::status_counts(answers),
            (std::map<http::status, int>{{http::status::created, 1},
                                         {http::status::conflict, kAtOnce - 1}}));
  EXPECT_EQ(businesses(), 1);
}

}  // namespace
}  // namespace tapro
