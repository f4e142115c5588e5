// Sign-in, refresh, token lifetime, sign-in limits and suspension, over HTTP.
#include <gtest/gtest.h>

#include <functional>

#include "auth/password_hasher.h"
#include "store/database.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using std::chrono::hours;
using testing::json_of;
using testing::message_of;
using testing::TestService;

// Runs each test against a fresh service and signs in through the real endpoints. The limits can
// be passed in, which lets DeviceKeys reuse the helpers with a trusted proxy.
class Auth : public ::testing::Test {
 protected:
  explicit Auth(ServerLimits limits = {}) : service_(limits) {}

  Response login(const std::string& username, const std::string& password) {
    return service_.call(http::verb::post, "/auth/login", "",
                         {{"username", username}, {"password", password}});
  }
  Response refresh(const std::string& token) {
    return service_.call(http::verb::post, "/auth/refresh", "", {{"refresh_token", token}});
  }
  // Tells whether an access token is still in force: the settings answer 200 to a live one and 401
  // to an ended one.
  http::status settings_status(const std::string& token) {
    return service_.call(http::verb::get, "/settings", token).result();
  }

  TestService service_;
};

TEST_F(Auth, SignInAnswersTokensAndTheUser) {
  const auto admin = service_.add_business("Blue Lagoon");
  const Response response = login(" " + admin.username + " ", admin.password);
  ASSERT_EQ(response.result(), http::status::ok) << response.body();
  const auto body = json_of(response);
  EXPECT_EQ(body["access_token"].get<std::string>().size(), 64u);
  EXPECT_EQ(body["refresh_token"].get<std::string>().size(), 64u);
  // Comparing the whole object makes the test fail for an extra field as well as for a missing
  // one, so a password hash, say, could not slip into the answer.
  EXPECT_EQ(body["user"], nlohmann::json({{"id", admin.id},
                                          {"name", "Name of " + admin.username},
                                          {"username", admin.username},
                                          {"role", "admin"},
                                          {"business_id", admin.business_id},
                                          {"business_name", "Blue Lagoon"}}));
  EXPECT_EQ(settings_status(body["access_token"]), http::status::ok);
}

TEST_F(Auth, WrongCredentialsAreRefusedWithAMessage) {
  const auto admin = service_.add_business("Blue Lagoon");
  // A wrong password and an unknown user name must give the same status and message; a difference
  // would tell a stranger which names exist.
  for (const auto& [username, password] : std::vector<std::pair<std::string, std::string>>{
           {admin.username, "wrong"}, {"nobody", admin.password}}) {
    const Response response = login(username, password);
    EXPECT_EQ(response.result(), http::status::unauthorized);
    EXPECT_EQ(message_of(response), "Invalid user name or password");
  }
}

TEST_F(Auth, RefreshKeepsItsTokenUsableUntilItExpires) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string refresh_token = json_of(login(admin.username, admin.password))["refresh_token"];
  // Refreshing does not replace the refresh token: three rounds with the same one each yield a
  // working access token, so a client whose answer got lost can simply ask again.
  for (int round = 0; round < 3; ++round) {
    const Response response = refresh(refresh_token);
    ASSERT_EQ(response.result(), http::status::ok) << response.body();
    const auto body = json_of(response);
    EXPECT_EQ(body["refresh_token"], refresh_token);
    EXPECT_EQ(body["user"]["id"], admin.id);
    EXPECT_EQ(settings_status(body["access_token"]), http::status::ok);
  }
  EXPECT_EQ(refresh(admin.token).result(), http::status::unauthorized)
      << "an access token is no refresh token";
}

TEST_F(Auth, AccessTokensLastEightHoursAndRefreshTokensThirtyDays) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string refresh_token = json_of(login(admin.username, admin.password))["refresh_token"];
  // Five seconds before the eight hours are up the token works; ten seconds later, at eight hours
  // and five seconds, it does not. The margin absorbs the moments between signing in and moving
  // the clock. The refresh token outlives it.
  service_.advance_clock(hours(8) - std::chrono::seconds(5));
  EXPECT_EQ(settings_status(admin.token), http::status::ok);
  service_.advance_clock(std::chrono::seconds(10));
  EXPECT_EQ(settings_status(admin.token), http::status::unauthorized);
  EXPECT_EQ(refresh(refresh_token).result(), http::status::ok);

  service_.advance_clock(hours(24 * 30));
  const Response expired = refresh(refresh_token);
  EXPECT_EQ(expired.result(), http::status::unauthorized);
  EXPECT_FALSE(message_of(expired).empty());
}

// The seconds a 429 asks to wait.
int retry_after(const Response& response) {
  // EXPECT is used since gtest's ASSERT macros need a function returning void. Without the header
  // the string is empty and std::stoi throws, which fails the test.
  EXPECT_EQ(response.result(), http::status::too_many_requests) << response.body();
  return std::stoi(std::string(response[http::field::retry_after]));
}

TEST_F(Auth, AStrangersGuessesWaitEverLongerAndTheWaitEndsByItself) {
  const auto admin = service_.add_business("Blue Lagoon");
  for (int attempt = 0; attempt < 5; ++attempt) {
    EXPECT_EQ(login(admin.username, "wrong").result(), http::status::unauthorized);
  }
  // Each round finds the account held back, waits, and spends one more wrong guess that sets the
  // next wait. The waits double from 2 to 512 seconds, and the next, which would be 1024, is
  // capped at 900. The right password is held back too, so a guesser learns nothing during a wait.
  for (const int expected : {2, 4, 8, 16, 32, 64, 128, 256, 512, 900, 900}) {
    const Response waiting = login(admin.username, admin.password);
    const int wait = retry_after(waiting);
    // The answer may be a little under the expected wait because time can pass between the calls.
    // Requiring more than half still tells the steps apart: for 8 it accepts 5 to 8, while the
    // step before gives at most 4.
    EXPECT_LE(wait, expected);
    EXPECT_GT(wait, expected / 2) << "each wait doubles the one before, up to 15 minutes";
    EXPECT_NE(message_of(waiting).find("Too many failed sign-ins for this user name; try again in"),
              std::string::npos)
        << message_of(waiting);
    // Moving on by exactly the announced seconds must be enough: a 401 means the password was
    // checked again, where a 429 would mean the wait had not ended.
    service_.advance_clock(std::chrono::seconds(wait));
    EXPECT_EQ(login(admin.username, "wrong").result(), http::status::unauthorized)
        << "the wait ended by itself";
  }
  EXPECT_NE(message_of(login(admin.username, admin.password)).find("try again in 15 minutes"),
            std::string::npos);

  service_.advance_clock(std::chrono::minutes(15));
  const Response signed_in = login(admin.username, admin.password);
  ASSERT_EQ(signed_in.result(), http::status::ok) << signed_in.body();
  // If the sign-in had not cleared the count, the first of these failures would bring back a long
  // wait and the second would be answered 429.
  for (int attempt = 0; attempt < 5; ++attempt) {
    EXPECT_EQ(login(admin.username, "wrong").result(), http::status::unauthorized)
        << "a sign-in clears the account's count";
  }
}

TEST_F(Auth, ManyFailuresFromOneAddressSlowItDown) {
  const auto admin = service_.add_business("Blue Lagoon");
  // Thirty names with one failure each keep every name below its own limit of five, so the wait
  // that follows can only come from the address's count.
  for (int attempt = 0; attempt < 30; ++attempt) {
    login("guess-" + std::to_string(attempt), "wrong");
  }
  const Response waiting = login(admin.username, admin.password);
  EXPECT_GT(retry_after(waiting), 0);
  EXPECT_NE(message_of(waiting).find("Too many failed sign-ins from this address"),
            std::string::npos);
  service_.advance_clock(std::chrono::seconds(retry_after(waiting)));
  EXPECT_EQ(login(admin.username, admin.password).result(), http::status::ok);
}

TEST(SignInLimits, GuessesSentAtOnceAreAllCounted) {
  // Many workers let the requests overlap. If a guess were counted only after its password check,
  // several could pass the limit together; exactly 5 answers of 401 and 15 of 429 show that none
  // of the 20 did.
  TestService service({}, {}, testing::kManyWorkers);
  const auto admin = service.add_business("Blue Lagoon");
  const auto answers = service.call_at_once(20, http::verb::post, "/auth/login", "",
                                            {{"username", admin.username}, {"password", "wrong"}});
  EXPECT_EQ(testing::status_counts(answers),
            (std::map<http::status, int>{{http::status::unauthorized, 5},
                                         {http::status::too_many_requests, 15}}))
      << "five free attempts, however they arrive";
}

// Tills behind the bar's router, and strangers elsewhere, as a proxy the
// service trusts names them.
class DeviceKeys : public Auth {
 protected:
  // The test's own connections come from the local machine, so naming it as a trusted proxy makes
  // the service count by X-Forwarded-For and lets one test speak from many addresses.
  DeviceKeys() : Auth(ServerLimits{.trusted_proxies = {"127.0.0.1"}}) {}

  static constexpr const char* kBar = "198.51.100.7";

  Response sign_in_from(const std::string& address, const std::string& username,
                        const std::string& password, const std::string& device_key = "") {
    nlohmann::json body{{"username", username}, {"password", password}};
    if (!device_key.empty()) body["device_key"] = device_key;
    return service_.call(http::verb::post, "/auth/login", "", body, {{"X-Forwarded-For", address}});
  }
  std::string device_key_of(const Response& signed_in) {
    EXPECT_EQ(signed_in.result(), http::status::ok) << signed_in.body();
    return json_of(signed_in).value("device_key", "");
  }
  // Wrong passwords for `username` from many addresses, and for other names
  // from the bar's own address, enough to hold back both counts.
  void strangers_guess(const std::string& username) {
    // Forty is more than the five failures a name and the thirty an address are allowed. The first
    // call varies the address so that just the name's count fills, the second varies the name so
    // that just the bar's does.
    for (int attempt = 0; attempt < 40; ++attempt) {
      sign_in_from("203.0.113." + std::to_string(attempt), username, "guess");
      sign_in_from(kBar, "guess-" + std::to_string(attempt), "guess");
    }
  }
};

TEST_F(DeviceKeys, StrangersFailuresDoNotHoldBackATillThatSignedInBefore) {
  const auto owner = service_.add_business("Blue Lagoon");
  // Both keys are earned before the guessing starts, since afterwards a sign-in without a key is
  // held back.
  const std::string till = device_key_of(sign_in_from(kBar, owner.username, owner.password));
  const std::string office = device_key_of(sign_in_from(kBar, owner.username, owner.password));
  EXPECT_EQ(till.size(), 64u);
  EXPECT_NE(till, office) << "each till gets a key of its own";
  const auto bartender = service_.add_user(owner.business_id, "bartender");
  const std::string bartenders_key =
      device_key_of(sign_in_from(kBar, bartender.username, bartender.password));

  strangers_guess(owner.username);
  EXPECT_EQ(sign_in_from(kBar, owner.username, owner.password).result(),
            http::status::too_many_requests)
      << "without its key a till is a stranger";
  // The bartender's key is genuine and comes from the same address, yet it does not help with the
  // owner's name; otherwise any member of staff could get past the limit on the owner's account.
  EXPECT_EQ(sign_in_from(kBar, owner.username, owner.password, bartenders_key).result(),
            http::status::too_many_requests)
      << "a key is bound to the account it was given to";
  const Response with_key = sign_in_from(kBar, owner.username, owner.password, till);
  EXPECT_EQ(device_key_of(with_key), till) << "the till keeps its key";

  // A stolen till is still slowed, by its own key's count alone.
  for (int attempt = 0; attempt < 5; ++attempt) {
    EXPECT_EQ(sign_in_from(kBar, owner.username, "guess", till).result(),
              http::status::unauthorized);
  }
  const Response held_back = sign_in_from(kBar, owner.username, owner.password, till);
  EXPECT_GT(retry_after(held_back), 0);
  EXPECT_NE(message_of(held_back).find("on this till"), std::string::npos) << held_back.body();
  // The office key has a count of its own, so the five failures with the till's key leave it open.
  EXPECT_EQ(sign_in_from(kBar, owner.username, owner.password, office).result(), http::status::ok);
}

TEST_F(DeviceKeys, AKeyLastsAYearFromTheLastSignInWithIt) {
  const auto owner = service_.add_business("Blue Lagoon");
  const std::string key = device_key_of(sign_in_from(kBar, owner.username, owner.password));
  // By the second step 720 days have passed since the key was given out, yet it still works, so
  // its year restarts when it is used. After 366 days without a sign-in it has lapsed.
  for (const auto& [days, kept] :
       std::vector<std::pair<int, bool>>{{360, true}, {360, true}, {366, false}}) {
    service_.advance_clock(hours(24 * days));
    // Fills the counts anew, so that a sign-in gets through by its key alone: 200 means the key
    // still holds, 429 that the till is a stranger again.
    strangers_guess(owner.username);
    EXPECT_EQ(sign_in_from(kBar, owner.username, owner.password, key).result(),
              kept ? http::status::ok : http::status::too_many_requests)
        << days << " days on";
  }
}

TEST_F(Auth, SuspendingABusinessEndsItsSessionsAtOnce) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto other = service_.add_business("Other Bar");
  const std::string refresh_token = json_of(login(admin.username, admin.password))["refresh_token"];
  const std::string console = service_.add_operator("operator", "operator secret");

  const Response suspended =
      service_.call(http::verb::put, "/super-admin/businesses/" + admin.business_id, console,
                    {{"is_active", false}});
  ASSERT_EQ(suspended.result(), http::status::ok) << suspended.body();
  EXPECT_EQ(settings_status(admin.token), http::status::unauthorized);
  EXPECT_EQ(refresh(refresh_token).result(), http::status::unauthorized);
  const Response refused = login(admin.username, admin.password);
  EXPECT_EQ(refused.result(), http::status::forbidden);
  EXPECT_EQ(message_of(refused), "This business is suspended");
  EXPECT_EQ(settings_status(other.token), http::status::ok);

  service_.call(http::verb::put, "/super-admin/businesses/" + admin.business_id, console,
                {{"is_active", true}});
  EXPECT_EQ(login(admin.username, admin.password).result(), http::status::ok);
}

TEST_F(Auth, SigningOutEndsThatSignInOnly) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto till = json_of(login(admin.username, admin.password));
  const auto office = json_of(login(admin.username, admin.password));
  const std::string till_access = till["access_token"];
  const std::string till_refresh = till["refresh_token"];
  // A second access token from the same sign-in. Signing out with the first must end it too, so
  // the service has to tie tokens to their sign-in and not just drop the one presented.
  const std::string refreshed_access = json_of(refresh(till_refresh))["access_token"];

  const Response signed_out = service_.call(http::verb::post, "/auth/logout", till_access);
  ASSERT_EQ(signed_out.result(), http::status::no_content) << signed_out.body();
  EXPECT_TRUE(signed_out.body().empty());
  EXPECT_EQ(settings_status(till_access), http::status::unauthorized);
  EXPECT_EQ(settings_status(refreshed_access), http::status::unauthorized)
      << "an access token minted by the sign-in's refresh token ends with it";
  EXPECT_EQ(refresh(till_refresh).result(), http::status::unauthorized);
  EXPECT_EQ(settings_status(office["access_token"]), http::status::ok);
  EXPECT_EQ(refresh(office["refresh_token"]).result(), http::status::ok);
  EXPECT_EQ(service_.call(http::verb::post, "/auth/logout", till_access).result(),
            http::status::unauthorized);
}

TEST_F(Auth, APasswordChangeEndsEveryOtherSignInOfTheAccount) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto bartender = service_.add_user(admin.business_id, "bartender");
  std::string password = bartender.password;
  const auto office = json_of(login(bartender.username, password));
  // In the first round the bartender changes the password, in the second an administrator does.
  // The password variable follows, so the sign-ins of the second round use the one set in the
  // first.
  for (const bool by_themself : {true, false}) {
    const auto other = json_of(login(bartender.username, password));
    const auto own = json_of(login(bartender.username, password));
    const std::string changer = by_themself ? own["access_token"].get<std::string>() : admin.token;
    password = by_themself ? "changed by the bartender" : "changed by an administrator";
    const Response changed =
        service_.call(http::verb::put, "/users/" + bartender.id, changer, {{"password", password}});
    ASSERT_EQ(changed.result(), http::status::ok) << changed.body();
    for (const auto& ended : {other, office}) {
      EXPECT_EQ(settings_status(ended["access_token"]), http::status::unauthorized) << by_themself;
      EXPECT_EQ(refresh(ended["refresh_token"]).result(), http::status::unauthorized)
          << by_themself;
    }
    const http::status where_changed = settings_status(own["access_token"]);
    EXPECT_EQ(where_changed, by_themself ? http::status::ok : http::status::unauthorized)
        << "the bartender stays signed in where they changed it, not when an administrator did";
    EXPECT_EQ(settings_status(admin.token), http::status::ok) << "other accounts stay";
    EXPECT_EQ(login(bartender.username, password).result(), http::status::ok);
  }
}

TEST_F(Auth, ASessionUsedAMomentAgoStillEndsAtOnce) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string console = service_.add_operator("operator", "operator secret");
  struct Ending {
    std::string what;
    std::function<std::string()> account;  // a signed-in token of the account it ends
    std::function<void(const std::string& token)> end;
    std::string target;
    http::status after;
  };
  // Shared by the accounts and endings below: staff stores the id of the user it made last, and
  // the ending reads it. This works because the loop calls account and then end before it turns to
  // the next entry.
  std::string user_id;
  const auto staff = [&](const std::string& role) {
    // The role is copied since the returned function runs after staff has returned and its
    // parameter is gone; the rest outlives the loop and is held by reference.
    return [&, role] {
      const auto account = service_.add_user(admin.business_id, role);
      user_id = account.id;
      return account.token;
    };
  };
  const std::vector<Ending> endings{
      {"signing out", staff("bartender"),
       [&](const std::string& token) { service_.call(http::verb::post, "/auth/logout", token); },
       "/settings", http::status::unauthorized},
      {"losing a role", staff("admin"),
       [&](const std::string&) {
         // Losing the role does not sign the user out, so the probe is an endpoint for
         // administrators, which then answers 403, not 401.
         service_.call(http::verb::put, "/users/" + user_id, admin.token, {{"role", "server"}});
       },
       "/users", http::status::forbidden},
      {"being deleted", staff("server"),
       [&](const std::string&) {
         service_.call(http::verb::delete_, "/users/" + user_id, admin.token);
       },
       "/settings", http::status::unauthorized},
      {"a suspended business", [&] { return service_.add_business("Other Bar").token; },
       [&](const std::string&) {
         // The account function hands back just a token, so the console finds the business by its
         // name.
         for (const auto& entry :
              json_of(service_.call(http::verb::get, "/super-admin/businesses", console))) {
           if (entry["name"] == "Other Bar") {
             service_.call(http::verb::put,
                           "/super-admin/businesses/" + entry["id"].get<std::string>(), console,
                           {{"is_active", false}});
           }
         }
       },
       "/settings", http::status::unauthorized},
  };
  for (const Ending& ending : endings) {
    const std::string token = ending.account();
    // This request makes the session one the service has just seen. Were its result remembered,
    // the same request after the ending could still answer 200.
    ASSERT_EQ(service_.call(http::verb::get, ending.target, token).result(), http::status::ok)
        << ending.what;
    ending.end(token);
    EXPECT_EQ(service_.call(http::verb::get, ending.target, token).result(), ending.after)
        << ending.what;
  }
}

TEST_F(Auth, AccountPasswordsHaveAtLeastEightCharacters) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string console = service_.add_operator("operator", "operator secret");
  const auto new_user = [&](const std::string& password) {
    // Counts the calls so that each attempt has a user name of its own; a repeat could be refused
    // for the name and hide what the password check does.
    static int next = 0;
    return service_.call(http::verb::post, "/users", admin.token,
                         {{"name", "Sam"},
                          {"username", "sam" + std::to_string(next++)},
                          {"password", password},
                          {"role", "server"}});
  };
  const auto own_change = [&](const std::string& password) {
    return service_.call(http::verb::put, "/users/" + admin.id, admin.token,
                         {{"password", password}});
  };
  const auto new_owner = [&](const std::string& password) {
    static int next = 0;
    return service_.call(http::verb::post, "/super-admin/businesses", console,
                         {{"name", "Bar " + std::to_string(next)},
                          {"owner_email", "owner" + std::to_string(next++) + "@bar.example"},
                          {"owner_password", password}});
  };
  for (const auto& [what, send] :
       std::vector<std::pair<std::string, std::function<Response(const std::string&)>>>{
           {"a new member", new_user},
           {"a changed password", own_change},
           {"an owner", new_owner}}) {
    const Response short_one = send("7 chars");
    EXPECT_EQ(short_one.result(), http::status::bad_request) << what;
    EXPECT_EQ(message_of(short_one), "Password must be at least 8 characters") << what;
    // Eight characters that take 14 bytes in UTF-8. Dividing by 100 accepts any 2xx, as creating
    // and changing need not answer with the same status.
    EXPECT_EQ(send("ñandú€ßø").result_int() / 100, 2u) << what << ": eight characters, more bytes";
  }
}

TEST_F(Auth, ASignInRenewsAPasswordHashKeptAtAnotherCost) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto stored_hash = [&] {
    return service_.database()
        .query("SELECT password_hash FROM users WHERE id = ?", {admin.id})
        .front()
        .text(0);
  };
  const PasswordHasher service_cost(HashCost::lowest_for_tests());
  // A hash of the right password at a cost that needs_rehash reports as different from the
  // service's; it is then written over the stored one, as if kept from earlier settings.
  const std::string older = PasswordHasher({2, 16 * 1024}).hash(admin.password);
  ASSERT_TRUE(service_cost.needs_rehash(older));
  service_.execute("UPDATE users SET password_hash = '" + older + "' WHERE id = '" + admin.id +
                   "'");

  // A failed sign-in must leave the hash alone: a new one can be made only from a password just
  // proven right.
  EXPECT_EQ(login(admin.username, "wrong password").result(), http::status::unauthorized);
  EXPECT_EQ(stored_hash(), older);
  ASSERT_EQ(login(admin.username, admin.password).result(), http::status::ok);
  const std::string renewed = stored_hash();
  EXPECT_FALSE(service_cost.needs_rehash(renewed));
  EXPECT_TRUE(service_cost.verify(renewed, admin.password));
  EXPECT_EQ(login(admin.username, admin.password).result(), http::status::ok);
  EXPECT_EQ(stored_hash(), renewed);
}

TEST_F(Auth, EveryOtherEndpointNeedsAValidBearerToken) {
  for (const char* target : {"/settings", "/users", "/bars", "/audit-logs", "/events"}) {
    // No token, one of the wrong shape, and one as long as a real token but never issued.
    for (const std::string& token :
         std::vector<std::string>{"", "not-a-token", std::string(64, 'a')}) {
      const Response response = service_.call(http::verb::get, target, token);
      EXPECT_EQ(response.result(), http::status::unauthorized) << target << " " << token;
      EXPECT_FALSE(message_of(response).empty()) << target;
    }
  }
  EXPECT_EQ(service_.call(http::verb::get, "/plans").result(), http::status::ok);
}

}  // namespace
}  // namespace tapro
