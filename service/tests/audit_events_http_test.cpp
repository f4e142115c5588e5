// The activity log, the live event stream and idempotent writes, over HTTP.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "support/event_stream.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using std::chrono::milliseconds;
using testing::Account;
using testing::EventStream;
using testing::json_of;
using testing::message_of;
using testing::TestService;

// Gives each test a fresh service holding one business, with an administrator and a server as its
// accounts. Tests act through their tokens over HTTP, and go to the service object directly to
// move its clock or publish an event.
class Records : public ::testing::Test {
 protected:
  Records()
      : admin_(service_.add_business("Blue Lagoon")),
        server_(service_.add_user(admin_.business_id, "server")) {}

  Response log(const Account& who, const nlohmann::json& body) {
    return service_.call(http::verb::post, "/audit-logs", who.token, body);
  }
  // Reads as the administrator, whoever wrote the entries. The query is appended as it stands, so
  // it must bring its own question mark.
  nlohmann::json entries(const std::string& query = "") {
    return json_of(service_.call(http::verb::get, "/audit-logs" + query, admin_.token));
  }

  // The order of these members matters: C++ initialises them as declared, admin_ is created
  // through service_, and server_ needs both service_ and admin_.business_id.
  TestService service_;
  Account admin_;
  Account server_;
};

TEST_F(Records, EntriesAreWrittenInTheSignedInUsersName) {
  // The server's token is sent with the administrator's id and a made-up name. The entry must
  // carry the server's id and name, or one member of staff could log actions as another.
  const Response response = log(server_, {{"user_id", admin_.id},
                                          {"user_name", "Someone Else"},
                                          {"action", "Logged in as Server"},
                                          {"entity_type", "user"},
                                          {"entity_id", server_.id},
                                          {"details", "Sam"},
                                          {"bar_id", "main_"}});
  ASSERT_EQ(response.result(), http::status::created) << response.body();
  const auto entry = entries().at(0);
  EXPECT_EQ(entry["user_id"], server_.id);
  EXPECT_EQ(entry["user_name"], "Name of " + server_.username);
  EXPECT_EQ(entry["action"], "Logged in as Server");
  EXPECT_EQ(entry["bar_id"], "main_");
  const std::string created = entry["created_at"];
  // Ten characters of date, the T at index 10, twelve of time to the millisecond and a closing Z
  // make 24.
  EXPECT_EQ(created.size(), 24u);
  EXPECT_EQ(created[10], 'T');
}

TEST_F(Records, BarIdsMustBeTheBusinesssOwnOrReserved) {
  const Account other = service_.add_business("Other Bar");
  const std::string their_bar =
      json_of(service_.call(http::verb::post, "/bars", other.token, {{"name", "X"}}))["id"];
  const std::string our_bar =
      json_of(service_.call(http::verb::post, "/bars", admin_.token, {{"name", "Y"}}))["id"];
  for (const nlohmann::json& bar : {nlohmann::json(their_bar), nlohmann::json("nowhere")}) {
    const Response refused = log(admin_, {{"action", "A"}, {"bar_id", bar}});
    EXPECT_EQ(refused.result(), http::status::bad_request);
    EXPECT_NE(message_of(refused).find("bar_id"), std::string::npos);
  }
  for (const nlohmann::json& bar :
       {nlohmann::json(our_bar), nlohmann::json("demo"), nlohmann::json(nullptr)}) {
    EXPECT_EQ(log(admin_, {{"action", "A"}, {"bar_id", bar}}).result(), http::status::created);
  }
  // Of the three entries accepted above, one names this bar; the demo and null entries must not
  // pass the filter.
  EXPECT_EQ(entries("?bar_id=" + our_bar).size(), 1u);
}

TEST_F(Records, ListsNewestFirstWithinTheAskedWindow) {
  for (int minute = 0; minute < 5; ++minute) {
    log(admin_, {{"action", "Step " + std::to_string(minute)}});
    service_.advance_clock(std::chrono::minutes(1));
  }
  const auto all = entries();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]["action"], "Step 4");
  EXPECT_EQ(all[4]["action"], "Step 0");
  EXPECT_EQ(entries("?limit=2").size(), 2u);

  // The list runs from Step 4 at index 0 to Step 0 at index 4, so since is the time of Step 1 and
  // until that of Step 3. Two entries starting with Step 2 mean that since is inclusive and until
  // exclusive: Step 2 and Step 1 match, Step 3 does not.
  const std::string since = all[3]["created_at"];
  const std::string until = all[1]["created_at"];
  const auto window = entries("?since=" + since + "&until=" + until);
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(window[0]["action"], "Step 2");

  for (const char* query : {"?limit=0", "?limit=5001", "?limit=x", "?since=yesterday"}) {
    EXPECT_EQ(
        service_.call(http::verb::get, std::string("/audit-logs") + query, admin_.token).result(),
        http::status::bad_request)
        << query;
  }
}

TEST_F(Records, EventsReachOnlyTheirOwnBusinesssStreams) {
  const Account other = service_.add_business("Other Bar");
  EventStream ours(service_.port(), server_.token);
  EventStream theirs(service_.port(), other.token);
  ASSERT_EQ(ours.status(), http::status::ok);
  // Both streams must have sent their greeting before the event is published, since an event sent
  // earlier could miss a stream still being set up.
  ASSERT_EQ(ours.next_frame(milliseconds(2000)), ": connected");
  ASSERT_EQ(theirs.next_frame(milliseconds(2000)), ": connected");

  service_.publish(admin_.business_id, {{"type", "tab_updated"}, {"tab_id", "t1"}});
  // The keys arrive in alphabetical order, tab_id before type, because nlohmann::json objects keep
  // them sorted, however the event was written.
  EXPECT_EQ(ours.next_data(milliseconds(2000)), R"({"tab_id":"t1","type":"tab_updated"})");
  EXPECT_EQ(theirs.next_frame(milliseconds(1000)), ": heartbeat")
      << "the other business hears only its heartbeat";
  EXPECT_EQ(theirs.next_data(milliseconds(300)), std::nullopt);

  EXPECT_EQ(EventStream(service_.port(), "bogus").status(), http::status::unauthorized);
}

bool ends_soon(EventStream& stream) {
  // Frames that still arrive, such as heartbeats, are read and dropped in waits of up to 100 ms
  // until the stream ends or three real seconds pass. The steady clock is unaffected by
  // advance_clock, which moves the service's time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!stream.ended() && std::chrono::steady_clock::now() < deadline) {
    stream.next_frame(milliseconds(100));
  }
  return stream.ended();
}

TEST_F(Records, EndingASessionClosesItsStream) {
  const std::string console = service_.add_operator("operator", "operator secret");
  const Account other = service_.add_business("Other Bar");
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  const Account supervisor = service_.add_user(admin_.business_id, "supervisor");
  // A second sign-in of the same bartender. The stream under test hangs on the first one, as
  // changing a password leaves the sign-in that changed it in place.
  const std::string bartender_elsewhere = service_.sign_in(bartender.username, bartender.password);
  struct Ending {
    std::string what;
    std::string token;
    std::function<void()> end;
  };
  // The order counts. The administrator's token performs the deletion, so its own ending comes
  // last, and moving the clock eight hours would expire the other tokens too.
  const std::vector<Ending> endings{
      {"deleting the user", server_.token,
       [&] { service_.call(http::verb::delete_, "/users/" + server_.id, admin_.token); }},
      {"suspending the business", other.token,
       [&] {
         service_.call(http::verb::put, "/super-admin/businesses/" + other.business_id, console,
                       {{"is_active", false}});
       }},
      {"signing out", supervisor.token,
       [&] { service_.call(http::verb::post, "/auth/logout", supervisor.token); }},
      {"a new password set elsewhere", bartender.token,
       [&] {
         service_.call(http::verb::put, "/users/" + bartender.id, bartender_elsewhere,
                       {{"password", "a new password"}});
       }},
      {"the token's expiry", admin_.token, [&] { service_.advance_clock(std::chrono::hours(8)); }},
  };
  for (const Ending& ending : endings) {
    EventStream stream(service_.port(), ending.token);
    ASSERT_EQ(stream.next_frame(milliseconds(2000)), ": connected") << ending.what;
    ending.end();
    EXPECT_TRUE(ends_soon(stream)) << "the stream stayed open after " << ending.what;
  }
}

TEST_F(Records, ASignInKeepsFiveStreamsAndABusinessItsLimit) {
  std::vector<std::unique_ptr<EventStream>> streams;
  // Six streams on one token are one more than the five a sign-in keeps. The newcomer is let in
  // and the oldest closed, so a client that reconnects is not locked out by streams it left
  // behind.
  for (int index = 0; index < 6; ++index) {
    streams.push_back(std::make_unique<EventStream>(service_.port(), server_.token));
    ASSERT_EQ(streams.back()->next_frame(milliseconds(2000)), ": connected");
  }
  EXPECT_TRUE(ends_soon(*streams.front())) << "the sixth stream closes the sign-in's oldest";
  service_.publish(admin_.business_id, {{"type", "ping"}});
  for (std::size_t index = 1; index < streams.size(); ++index) {
    EXPECT_EQ(streams[index]->next_data(milliseconds(2000)), R"({"type":"ping"})") << index;
  }

  // With two streams per business and five per sign-in, the business limit is reached first: the
  // owner and the waiter hold one each, and the owner's next request is refused although that
  // sign-in has only one open.
  TestService small({}, {.per_sign_in = 5, .per_business = 2});
  const Account owner = small.add_business("Small Bar");
  const Account waiter = small.add_user(owner.business_id, "server");
  const Account neighbour = small.add_business("Next Door");
  EventStream first(small.port(), owner.token);
  EventStream second(small.port(), waiter.token);
  ASSERT_EQ(second.next_frame(milliseconds(2000)), ": connected");
  const Response refused = small.call(http::verb::get, "/events", owner.token);
  EXPECT_EQ(refused.result(), http::status::too_many_requests);
  EXPECT_NE(message_of(refused).find("too many live connections"), std::string::npos);
  EXPECT_EQ(EventStream(small.port(), neighbour.token).status(), http::status::ok)
      << "another business is not held back";
}

TEST_F(Records, AWriteRepeatedWithItsKeyIsAppliedOnce) {
  const testing::Headers key{{"Idempotency-Key", "queue-entry-17"}};
  const auto create = [&](const std::string& target, const Account& who) {
    return service_.call(http::verb::post, target, who.token, {{"name", "Patio"}}, key);
  };
  const Response first = create("/bars", admin_);
  const Response again = create("/bars", admin_);
  ASSERT_EQ(first.result(), http::status::created);
  EXPECT_EQ(again.result(), http::status::created);
  EXPECT_EQ(again.body(), first.body());
  EXPECT_EQ(again["Idempotent-Replayed"], "true");
  EXPECT_EQ(json_of(service_.call(http::verb::get, "/bars", admin_.token)).size(), 1u);

  EXPECT_EQ(create("/audit-logs", admin_).result(), http::status::unprocessable_entity)
      << "one key, another write";
  const Account other = service_.add_business("Other Bar");
  EXPECT_EQ(create("/bars", other).result(), http::status::created) << "keys are per business";

  // After 25 hours the kept answer is gone, so the old key creates a second bar. The access token
  // has expired by then as well, hence the new sign-in.
  service_.advance_clock(std::chrono::hours(25));
  admin_.token = service_.sign_in(admin_.username, admin_.password);
  EXPECT_EQ(create("/bars", admin_).result(), http::status::created);
  EXPECT_EQ(json_of(service_.call(http::verb::get, "/bars", admin_.token)).size(), 2u);
}

TEST_F(Records, AKeptAnswerIsForItsOwnUserAndBodyOnly) {
  const testing::Headers key{{"Idempotency-Key", "queue-entry-9"}};
  ASSERT_EQ(
      service_.call(http::verb::post, "/bars", admin_.token, {{"name", "Patio"}}, key).result(),
      http::status::created);
  const Account second_admin = service_.add_user(admin_.business_id, "admin");
  EXPECT_EQ(
      service_.call(http::verb::post, "/bars", admin_.token, {{"name", "Roof"}}, key).result(),
      http::status::unprocessable_entity)
      << "the same key with another body";
  const Response someone_else =
      service_.call(http::verb::post, "/bars", second_admin.token, {{"name", "Patio"}}, key);
  // Same business, target, key and body, but another user: the answer is a refusal that must not
  // contain the id of the created bar.
  EXPECT_EQ(someone_else.result(), http::status::unprocessable_entity);
  EXPECT_EQ(someone_else.body().find("\"id\""), std::string::npos)
      << "another user never reads the first answer";
  // The raw request keeps the odd spacing, which a JSON value passed to call cannot carry.
  const Response spelled_otherwise =
      testing::send_request(service_.port(), http::verb::post, "/bars",
                            {{"Authorization", "Bearer " + admin_.token},
                             {"Content-Type", "application/json"},
                             key.front()},
                            R"({ "name" :  "Patio" })");
  EXPECT_EQ(spelled_otherwise.result(), http::status::created);
  EXPECT_EQ(spelled_otherwise["Idempotent-Replayed"], "true")
      << "the same body with other spacing is the same write";
}

TEST_F(Records, ConcurrentRepeatsOfOneKeyApplyOnce) {
  const testing::Headers key{{"Idempotency-Key", "replayed-while-online"}};
  // Sized before the threads start, so each sender writes its own element through a reference that
  // stays valid, and no lock is needed.
  std::vector<std::string> answers(8);
  std::vector<std::thread> senders;
  for (auto& answer : answers) {
    senders.emplace_back([&] {
      answer =
          service_.call(http::verb::post, "/bars", admin_.token, {{"name", "Deck"}}, key).body();
    });
  }
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(json_of(service_.call(http::verb::get, "/bars", admin_.token)).size(), 1u);
  // Eight identical bodies and a single bar show that the requests that lost the race were given
  // the winner's answer and not an error.
  for (const auto& answer : answers) EXPECT_EQ(answer, answers.front());
}

}  // namespace
}  // namespace tapro
