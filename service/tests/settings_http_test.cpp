// Settings, and the supervisor password that never leaves the service.
#include <gtest/gtest.h>

#include <set>

#include "auth/tokens.h"
#include "settings/approvals.h"
#include "store/database.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;
using testing::message_of;
using testing::TestService;

constexpr const char* kSupervisorPassword = "Sup3r-Secret!";

class Settings : public ::testing::Test {
 protected:
  Settings()
      : admin_(service_.add_business("Blue Lagoon")),
        bartender_(service_.add_user(admin_.business_id, "bartender")) {}

  Response put(const std::string& key, const nlohmann::json& value) {
    return service_.call(http::verb::put, "/settings/" + key, admin_.token, {{"value", value}});
  }
  Response verify(const std::string& password) {
    return service_.call(http::verb::post, "/settings/supervisorPassword/verify", bartender_.token,
                         {{"password", password}});
  }
  nlohmann::json settings(const Account& who) {
    return json_of(service_.call(http::verb::get, "/settings", who.token));
  }

  TestService service_;
  Account admin_;
  Account bartender_;
};

TEST_F(Settings, SavedValuesAreListedForEveryRoleOfTheBusinessOnly) {
  ASSERT_EQ(put("currency", "MWK").result(), http::status::ok);
  ASSERT_EQ(put("paymentMethods", R"(["cash","card"])").result(), http::status::ok);
  ASSERT_EQ(put("currency", "ZAR").result(), http::status::ok);
  const auto list = settings(bartender_);
  // The business's name is a setting from its creation, for receipts and reports.
  EXPECT_EQ(list, nlohmann::json::parse(R"([
    {"key": "businessName", "value": "Blue Lagoon"},
    {"key": "currency", "value": "ZAR"},
    {"key": "paymentMethods", "value": "[\"cash\",\"card\"]"},
    {"key": "supervisorPasswordSet", "value": "false"}])"));
  const Account other = service_.add_business("Other Bar");
  EXPECT_EQ(settings(other).size(), 2u);
}

TEST_F(Settings, KeysAndValuesAreChecked) {
  const std::vector<std::tuple<std::string, nlohmann::json, std::string>> cases{
      {"bad-key", "x", "Setting key"},
      {std::string(65, 'k'), "x", "Setting key"},
      {"currency", 5, "Field value must be text"},
      {"currency", std::string(2001, 'x'), "longer than 2000"},
      {"supervisorPasswordRequired", "yes", "\"true\" or \"false\""},
      {"tab_add_permission", "everyone", "owner_only"},
      {"paymentMethods", "cash", "JSON list"},
      {"paymentMethods", R"(["bitcoin"])", "JSON list"},
      {"supervisorPasswordSet", "true", "not stored"},
      {"supervisorPassword", "abc", "Supervisor password must be at least 4 characters"},
  };
  for (const auto& [key, value, reason] : cases) {
    const Response response = put(key, value);
    EXPECT_EQ(response.result(), http::status::bad_request) << key;
    EXPECT_NE(message_of(response).find(reason), std::string::npos) << message_of(response);
  }
  EXPECT_EQ(
      service_.call(http::verb::put, "/settings/currency", admin_.token, nlohmann::json::object())
          .result(),
      http::status::bad_request);
}

TEST_F(Settings, TheSupervisorPasswordNeverLeavesTheService) {
  const Response saved = put("supervisorPassword", kSupervisorPassword);
  ASSERT_EQ(saved.result(), http::status::ok);
  EXPECT_EQ(saved.body().find(kSupervisorPassword), std::string::npos);

  const auto list = settings(admin_);
  EXPECT_EQ(service_.call(http::verb::get, "/settings", admin_.token).body().find("Sup3r"),
            std::string::npos);
  EXPECT_EQ(list.back(), nlohmann::json({{"key", "supervisorPasswordSet"}, {"value", "true"}}));

  // Stored only as an argon2id hash.
  Database& database = service_.database();
  const Rows rows = database.query("SELECT password_hash FROM supervisor_passwords");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows.front().text(0).starts_with("$argon2id$"));
  EXPECT_TRUE(database.query("SELECT 1 FROM settings WHERE value LIKE '%Sup3r%'").empty());
}

TEST_F(Settings, VerifyingThePasswordGivesASingleUseApproval) {
  const Response unset = verify(kSupervisorPassword);
  EXPECT_EQ(unset.result(), http::status::conflict);
  EXPECT_NE(message_of(unset).find("ask an administrator"), std::string::npos);

  put("supervisorPassword", kSupervisorPassword);
  const Response wrong = verify("guess");
  EXPECT_EQ(wrong.result(), http::status::forbidden);
  EXPECT_EQ(message_of(wrong), "Incorrect password");

  const Response right = verify(kSupervisorPassword);
  ASSERT_EQ(right.result(), http::status::ok);
  const std::string approval = json_of(right)["approval_token"];

  Database& database = service_.database();
  const TimePoint now = std::chrono::system_clock::now();
  EXPECT_FALSE(consume_approval(database, "another-business", approval, now));
  EXPECT_TRUE(consume_approval(database, admin_.business_id, approval, now));
  EXPECT_FALSE(consume_approval(database, admin_.business_id, approval, now));

  const std::string late = json_of(verify(kSupervisorPassword))["approval_token"];
  EXPECT_FALSE(consume_approval(database, admin_.business_id, late, now + std::chrono::minutes(3)));

  put("supervisorPassword", "");
  EXPECT_EQ(verify(kSupervisorPassword).result(), http::status::conflict);
}

TEST_F(Settings, AnApprovalIsNeverKeptForARepeatWithTheSameKey) {
  ASSERT_EQ(put("supervisorPassword", "1234").result(), http::status::ok) << "four characters do";
  const testing::Headers key{{"Idempotency-Key", "verify-1"}};
  std::set<std::string> approvals;
  for (int round = 0; round < 2; ++round) {
    const Response answer = service_.call(http::verb::post, "/settings/supervisorPassword/verify",
                                          bartender_.token, {{"password", "1234"}}, key);
    ASSERT_EQ(answer.result(), http::status::ok);
    EXPECT_EQ(answer["Idempotent-Replayed"], "");
    approvals.insert(json_of(answer)["approval_token"].get<std::string>());
  }
  EXPECT_EQ(approvals.size(), 2u);
  Database& database = service_.database();
  EXPECT_TRUE(database.query("SELECT 1 FROM idempotent_answers").empty());
}

TEST_F(Settings, WrongSupervisorPasswordsAreSlowedDown) {
  put("supervisorPassword", kSupervisorPassword);
  for (int attempt = 0; attempt < 5; ++attempt) {
    EXPECT_EQ(verify("guess").result(), http::status::forbidden);
  }
  const Response limited = verify(kSupervisorPassword);
  EXPECT_EQ(limited.result(), http::status::too_many_requests);
  EXPECT_NE(message_of(limited).find("Too many wrong supervisor passwords; try again in"),
            std::string::npos);
  const int wait = std::stoi(std::string(limited[http::field::retry_after]));
  EXPECT_GT(wait, 0);
  service_.advance_clock(std::chrono::seconds(wait));
  EXPECT_EQ(verify(kSupervisorPassword).result(), http::status::ok);
}

TEST(SupervisorPassword, GuessesSentAtOnceAreAllCounted) {
  TestService service({}, {}, testing::kManyWorkers);
  const Account admin = service.add_business("Blue Lagoon");
  const Account bartender = service.add_user(admin.business_id, "bartender");
  service.call(http::verb::put, "/settings/supervisorPassword", admin.token,
               {{"value", kSupervisorPassword}});
  const auto answers =
      service.call_at_once(20, http::verb::post, "/settings/supervisorPassword/verify",
                           bartender.token, {{"password", "guess"}});
  EXPECT_EQ(testing::status_counts(answers),
            (std::map<http::status, int>{{http::status::forbidden, 5},
                                         {http::status::too_many_requests, 15}}));
}

}  // namespace
}  // namespace tapro
