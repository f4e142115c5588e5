/*
 * Calls fetch_api and post_api directly, without the dispatcher, against a LocalService. Each test
 * compares the outcome the page would get, and the first two also compare what the service
 * recorded, which shows that address, method and body travel unchanged. The last two cover
 * failures: a port nobody listens on and a request that is told to stop.
 */
#include "commands/service_proxy.h"

#include <gtest/gtest.h>

#include "local_service.h"

namespace tapro::shell {
namespace {

class ServiceProxy : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, as libcurl's process-wide set-up must come
  // before any request.
  static void SetUpTestSuite() { start_http_client(); }
  testing::LocalService service_;
};

struct FetchCase {
  std::string endpoint;
  CommandOutcome outcome;
  std::string requested_target;
};

TEST_F(ServiceProxy, FetchResolvesWithTheBodyWhateverTheStatus) {
  // The 404 and 500 answers resolve like the others; only the body that is not UTF-8 rejects.
  // "tabs" and "" show that no slash is added: they ask for /apitabs and /api.
  const std::vector<FetchCase> cases{
      {"/tabs?bar_id=2", CommandOutcome::resolve("hello from /api/tabs?bar_id=2"),
       "/api/tabs?bar_id=2"},
      {"/missing", CommandOutcome::resolve("no such thing"), "/api/missing"},
      {"/fail", CommandOutcome::resolve("it broke"), "/api/fail"},
      {"/empty", CommandOutcome::resolve(""), "/api/empty"},
      {"tabs", CommandOutcome::resolve("hello from /apitabs"), "/apitabs"},
      {"", CommandOutcome::resolve("hello from /api"), "/api"},
      {"/latin1", CommandOutcome::reject("the service's answer is not UTF-8 text"), "/api/latin1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endpoint);
    EXPECT_EQ(fetch_api(service_.prefix(), c.endpoint), c.outcome);
    // Calls run one after another, so the last record belongs to the call just made.
    const auto received = service_.received().back();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.target, c.requested_target);
  }
}

TEST_F(ServiceProxy, PostSendsTheBodyUnchangedAsJson) {
  // The broken JSON shows that the body is not parsed, the empty one that it is still sent as a
  // POST, and the long one that size changes nothing.
  const std::vector<std::string> bodies{"{\"drink_id\":\"d1\",\"quantity\":1}", "{not json", "",
                                        std::string(100'000, 'x')};
  for (const auto& body : bodies) {
    EXPECT_EQ(post_api(service_.prefix(), "/echo", body), CommandOutcome::resolve(body));
    const auto received = service_.received().back();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/api/echo");
    EXPECT_EQ(received.content_type, "application/json");
    EXPECT_EQ(received.body, body);
  }
  EXPECT_EQ(post_api(service_.prefix(), "/fail", "{}"), CommandOutcome::resolve("it broke"));
}

TEST_F(ServiceProxy, RejectsWhenNothingListens) {
  std::string prefix;
  {
    // The server goes at the end of this block, which leaves a prefix whose port has just been
    // given up.
    testing::LocalService gone;
    prefix = gone.prefix();
  }
  for (const auto& outcome : {fetch_api(prefix, "/tabs"), post_api(prefix, "/tabs", "{}")}) {
    EXPECT_FALSE(outcome.succeeded);
    // Looks for one word only, as the rest of the text is libcurl's own.
    EXPECT_NE(outcome.text.find("connect"), std::string::npos) << outcome.text;
  }
}

TEST_F(ServiceProxy, StopAbortsARequestInFlight) {
  std::stop_source stop;
  // Requested before the call, so the first progress callback to run already aborts the transfer
  // and the test needs no second thread.
  stop.request_stop();
  // /after-quick would wait for ever; the stop request ends it instead.
  const auto outcome = fetch_api(service_.prefix(), "/after-quick", stop.get_token());
  EXPECT_FALSE(outcome.succeeded);
  fetch_api(service_.prefix(), "/quick");  // lets the server's waiting answer end
}

}  // namespace
}  // namespace tapro::shell
