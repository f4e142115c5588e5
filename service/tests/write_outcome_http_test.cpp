// What a write leaves behind, whatever its handler does: only a 2xx answer
// commits and runs the after-commit work; a refusal, answered or thrown,
// leaves no row and no event, whether the write commits alone or in a batch
// with others. Routes of test handlers over real HTTP on a real database.
#include <gtest/gtest.h>

#include <atomic>

#include "api/api_error.h"
#include "api/routes.h"
#include "http/json.h"
#include "support/http_client.h"
#include "support/running_server.h"
#include "support/test_database.h"

namespace tapro {
namespace {

class WriteOutcomes : public ::testing::TestWithParam<bool> {
 protected:
  WriteOutcomes() { database_.open()->execute("CREATE TABLE notes (text TEXT)"); }

  // A route at `path` whose handler writes a note and queues after-commit
  // work before it ends the way `end` says.
  void add_route(const std::string& path, std::function<Response()> end) {
    router_.add(http::verb::post, path, public_route(context_, [this, path, end](Call& call) {
                  call.db.execute("INSERT INTO notes (text) VALUES (?)", {path});
                  call.after_commit.push_back([this] { ++after_commit_runs_; });
                  return end();
                }));
  }

  void start() {
    server_ = std::make_unique<testing::RunningServer>(
        io_, [this](const Request& request) { return router_.dispatch(request); }, json_error,
        ServerLimits{}, [this] { events_.close_all(); });
  }

  std::int64_t notes_of(const std::string& path) {
    return database_.open()
        ->query("SELECT COUNT(*) FROM notes WHERE text = ?", {path})
        .at(0)
        .integer(0);
  }

  testing::TestDatabase database_;
  asio::io_context io_;
  WorkerPool pool_{1, [this] { return database_.open(); },
                   GetParam() ? std::make_unique<WriteBatcher>(database_.open()) : nullptr};
  EventHub events_{io_, std::chrono::seconds(15), system_clock()};
  ServiceContext context_{pool_, events_, HashCost::lowest_for_tests(), system_clock()};
  Router router_;
  std::atomic<int> after_commit_runs_{0};
  std::unique_ptr<testing::RunningServer> server_;
};

TEST_P(WriteOutcomes, OnlyASuccessfulAnswerCommits) {
  struct Case {
    std::string path;
    std::function<Response()> end;
    http::status status;
    bool kept;
  };
  const std::vector<Case> cases{
      {"/created",
       [] {
         return json_response(http::status::created, {{"message", "ok"}});
       },
       http::status::created, true},
      {"/answered-conflict",
       [] {
         return json_response(http::status::conflict, {{"message", "taken"}});
       },
       http::status::conflict, false},
      {"/thrown-conflict", []() -> Response { throw conflict("taken"); }, http::status::conflict,
       false},
  };
  for (const Case& c : cases) add_route(c.path, c.end);
  start();

  for (const Case& c : cases) {
    const int runs_before = after_commit_runs_;
    const Response answer = testing::send_request(server_->port(), http::verb::post, c.path);
    EXPECT_EQ(answer.result(), c.status) << c.path;
    EXPECT_EQ(notes_of(c.path), c.kept ? 1 : 0) << c.path;
    EXPECT_EQ(after_commit_runs_ - runs_before, c.kept ? 1 : 0) << c.path;
  }
}

INSTANTIATE_TEST_SUITE_P(AloneAndBatched, WriteOutcomes, ::testing::Bool());

}  // namespace
}  // namespace tapro
