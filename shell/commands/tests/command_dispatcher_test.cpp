/*
 * Drives a CommandDispatcher against a LocalService on loopback, so that names, argument checks,
 * threads and real requests are tested together. The call helper turns the reply callback into a
 * future, which lets a test wait for an outcome or show that it has not come yet. The service's
 * record of received requests proves that refused calls never reached the network. The two timing
 * tests rely on paths that the service holds back until another request arrives.
 */
#include "commands/command_dispatcher.h"

#include <gtest/gtest.h>

#include <future>

#include "commands/service_proxy.h"
#include "local_service.h"

namespace tapro::shell {
namespace {

using nlohmann::json;

class Dispatcher : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_http_client(); }

  // Starts a call; the future holds its outcome.
  std::future<CommandOutcome> call(std::string_view name, const json& arguments) {
    // Shared because std::function needs a copyable callable and a promise can only be moved. It
    // also keeps the promise alive until the reply has come.
    auto promise = std::make_shared<std::promise<CommandOutcome>>();
    auto outcome = promise->get_future();
    const bool handled = dispatcher_.dispatch(
        name, arguments, [promise](CommandOutcome result) { promise->set_value(result); });
    EXPECT_TRUE(handled) << name;
    return outcome;
  }

  // Declared before dispatcher_ so that it is destroyed after it: a running task may still ask for
  // the prefix or wait for an answer.
  testing::LocalService service_;
  CommandDispatcher dispatcher_{[this] { return service_.prefix(); }};
};

TEST_F(Dispatcher, RunsBothCommands) {
  EXPECT_EQ(call("fetch_api", {{"endpoint", "/tabs"}}).get(),
            CommandOutcome::resolve("hello from /api/tabs"));
  EXPECT_EQ(call("post_api", {{"endpoint", "/echo"}, {"body", "[1]"}}).get(),
            CommandOutcome::resolve("[1]"));
}

TEST_F(Dispatcher, DeclinesEveryOtherName) {
  // Names must match exactly: other capitals, a trailing space or the bare "post" are all
  // declined.
  for (const char* name : {"FETCH_API", "fetch_api ", "fetchApi", "", "post", "get_api"}) {
    bool replied = false;
    EXPECT_FALSE(dispatcher_.dispatch(name, {{"endpoint", "/tabs"}}, [&](CommandOutcome) {
      replied = true;
    })) << name;
    EXPECT_FALSE(replied);
  }
  EXPECT_EQ(command_not_found("fetchApi"), "command fetchApi not found");
  EXPECT_TRUE(service_.received().empty());
}

struct ArgumentCase {
  std::string command;
  json arguments;
  std::string error;
};

TEST_F(Dispatcher, RefusesMissingOrNonStringArgumentsBeforeRunning) {
  const std::string fetch_endpoint = "command fetch_api needs the argument endpoint as a string";
  const std::string post_endpoint = "command post_api needs the argument endpoint as a string";
  const std::string post_body = "command post_api needs the argument body as a string";
  // Covers a missing key, a wrong type, and arguments that are no object at all, such as an array
  // or a bare string. Where post_api gets a body but no endpoint, the message names the endpoint,
  // which is checked first.
  const std::vector<ArgumentCase> cases{
      {"fetch_api", json::object(), fetch_endpoint},
      {"fetch_api", {{"endpoint", 3}}, fetch_endpoint},
      {"fetch_api", {{"endpoint", nullptr}}, fetch_endpoint},
      {"fetch_api", json::array({"/tabs"}), fetch_endpoint},
      {"fetch_api", "/tabs", fetch_endpoint},
      {"post_api", {{"body", "{}"}}, post_endpoint},
      {"post_api", {{"endpoint", "/tabs"}}, post_body},
      {"post_api", {{"endpoint", "/tabs"}, {"body", {{"a", 1}}}}, post_body},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.command, c.arguments).get(), CommandOutcome::reject(c.error))
        << c.arguments.dump();
  }
  EXPECT_TRUE(service_.received().empty());
}

TEST_F(Dispatcher, RunsCallsAtOnceAndAnswersEachWhenItFinishes) {
  // The first call waits at the service until released; the second must be
  // answered meanwhile.
  auto waiting = call("fetch_api", {{"endpoint", "/after-release"}});
  EXPECT_EQ(call("fetch_api", {{"endpoint", "/quick"}}).get(),
            CommandOutcome::resolve("hello from /api/quick"));
  // The second call has already been answered here, so a zero wait is enough to show that the
  // first is still open.
  EXPECT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  // Sent straight from the test thread, so the release does not depend on a free worker.
  fetch_api(service_.prefix(), "/release");
  EXPECT_EQ(waiting.get(), CommandOutcome::resolve("hello from /api/after-release"));
}

TEST_F(Dispatcher, ShutsDownWhileACallWaitsForTheService) {
  auto dispatcher = std::make_unique<CommandDispatcher>([this] { return service_.prefix(); });
  std::promise<CommandOutcome> outcome;
  // The reply captures outcome by reference, so outcome must outlive the dispatcher. The loop
  // below waits until the service has the request, which makes the shutdown hit a call in flight.
  dispatcher->dispatch("fetch_api", {{"endpoint", "/after-quick"}},
                       [&](CommandOutcome result) { outcome.set_value(result); });
  while (service_.received().empty()) std::this_thread::yield();
  dispatcher.reset();
  // Only a rejection can come: nothing has asked for /quick yet, so the service is still holding
  // its answer back.
  EXPECT_FALSE(outcome.get_future().get().succeeded);
  fetch_api(service_.prefix(), "/quick");  // lets the server's waiting answer end
}

}  // namespace
}  // namespace tapro::shell
