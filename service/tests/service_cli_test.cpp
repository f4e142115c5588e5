// The tapro-service program itself: its flags, start-up line and shutdown.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "store/sqlite_connection.h"
#include "support/child_process.h"
#include "support/http_client.h"
#include "support/temporary_folder.h"

namespace tapro {
namespace {

using testing::ChildProcess;
using testing::TemporaryFolder;

// Asking for help is a success and exits with 0, unlike a bad flag (2) or a database that cannot
// be opened (1).
TEST(ServiceProgram, HelpListsTheFlags) {
  ChildProcess service(TAPRO_SERVICE_BINARY, {"--help"});
  const std::string help = service.read_rest();
  EXPECT_EQ(service.wait(), 0);
  for (const char* flag :
       {"--listen", "--database", "--allowed-origin", "--help", "backup DIR", "restore FILE"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

// Each case pairs the arguments with a fragment of the expected message, so the rest of the
// wording can change freely. The exit code 2 sets a bad command line apart from a failed start.
TEST(ServiceProgram, BadFlagsStopItWithAReason) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--bogus"}, "unknown option --bogus"},
      {{"--listen", "nowhere"}, "needs a port"},
      {{"--database", "mysql://x"}, "neither sqlite:PATH"},
  };
  for (const auto& [arguments, reason] : cases) {
    ChildProcess service(TAPRO_SERVICE_BINARY, arguments);
    EXPECT_EQ(service.wait(), 2) << reason;
    EXPECT_NE(service.read_error_output().find(reason), std::string::npos) << reason;
  }
}

// Runs once for each stop signal, with a new folder and process, so both must lead to the same
// orderly end.
TEST(ServiceProgram, ServesUntilTerminatedAndCreatesTheDatabase) {
  for (const int stop_signal : {SIGTERM, SIGINT}) {
    TemporaryFolder folder;
    // The test does not make the "var" folder, so the service has to create it along with the
    // database.
    const auto database = folder.path() / "var" / "tapro.db";
    // Port 0 lets the system choose a free port, which the start-up line then reports. As the
    // operator's password is given, no line announces one, and the set-up code is the second line.
    ChildProcess service(TAPRO_SERVICE_BINARY,
                         {"--listen", "127.0.0.1:0", "--database", "sqlite:" + database.string(),
                          "--operator-password", "chosen operator password"});
    const unsigned short port = testing::port_from_start_line(service.read_line());
    EXPECT_TRUE(service.read_line().starts_with("Set-up code for the first business: "));
    EXPECT_EQ(testing::send_request(port, http::verb::get, "/api/health").result(),
              http::status::ok);
    // SQLite records WAL mode in the database file, so it can be read through a second connection
    // while the service is running.
    EXPECT_EQ(SqliteConnection(database.string()).journal_mode(), "wal");

    service.send_signal(stop_signal);
    EXPECT_EQ(service.read_line(), "tapro-service stopped");
    EXPECT_EQ(service.wait(), 0);
  }
}

// Opens 600 connections to a service allowed 256 descriptors, checks that one more request is
// turned away promptly, then closes them and waits for normal answers to return.
TEST(ServiceProgram, ConnectionsBeyondItsDescriptorsAreRefusedAndItRecovers) {
  TemporaryFolder folder;
  // prlimit sets the limit and then becomes the service, so signals and the exit code are the
  // service's own. All connections come from the loopback address, so a limit per address could
  // stop the flood before descriptors run out; the 0 is there to keep it out of the way.
  ChildProcess service(
      "/usr/bin/prlimit",
      {"--nofile=256", TAPRO_SERVICE_BINARY, "--listen", "127.0.0.1:0", "--database",
       "sqlite:" + (folder.path() / "tapro.db").string(), "--operator-password",
       "chosen operator password", "--max-connections-per-address", "0"});
  const unsigned short port = testing::port_from_start_line(service.read_line());
  asio::io_context io;
  // Owning the sockets here keeps all connections open until the list is cleared.
  std::vector<std::unique_ptr<tcp::socket>> flood;
  for (int index = 0; index < 600; ++index) {
    flood.push_back(std::make_unique<tcp::socket>(io));
    // The system can complete a connection before the service accepts it, so success here does not
    // mean the service has a descriptor for it.
    flood.back()->connect({asio::ip::make_address("127.0.0.1"), port});
  }
  // Refused with a 503 or, once refusals pile up, by closing at once: never
  // left waiting.
  bool refused = false;
  try {
    refused = testing::send_request(port, http::verb::get, "/health").result() ==
              http::status::service_unavailable;
  } catch (const boost::system::system_error& closed) {
    // A close without an answer can appear as a reset, an end of file or Beast's end of stream,
    // depending on how far the exchange got. Any other error leaves `refused` false and fails the
    // test.
    refused = closed.code() == asio::error::connection_reset || closed.code() == asio::error::eof ||
              closed.code() == http::error::end_of_stream;
  }
  EXPECT_TRUE(refused);

  // Destroying the sockets closes them, which lets the service get its descriptors back.
  flood.clear();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  http::status status = http::status::service_unavailable;
  // Recovery takes a moment, as the service has to notice the closed connections, so the request
  // is repeated every 50 ms for up to five seconds. The status starts as 503 to make the loop run
  // at least once.
  while (status != http::status::ok && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = testing::send_request(port, http::verb::get, "/health").result();
  }
  EXPECT_EQ(status, http::status::ok);

  service.send_signal(SIGTERM);
  EXPECT_EQ(service.wait(), 0);
  // Read after the exit, so that the log is complete.
  const std::string errors = service.read_error_output();
  std::size_t failures = 0;
  for (auto at = errors.find("accept failed"); at != std::string::npos;
       at = errors.find("accept failed", at + 1)) {
    ++failures;
  }
  // Ten leaves room for a run of several seconds at one line a second, while a line for each
  // refused connection could run into the hundreds.
  EXPECT_LE(failures, 10u) << "failed accepts are logged at most once a second";
}

// The word after `marker` in `line`.
std::string word_after(const std::string& line, const std::string& marker) {
  // The marker must include the space before the word, or the result would be empty. With the
  // marker "code: ", the line "code: K7 end" has its word from 6 to the space at 8, which gives
  // "K7".
  const auto start = line.find(marker);
  // A missing marker gives an empty word, which the callers' length or sign-in checks then report.
  if (start == std::string::npos) return {};
  const auto from = start + marker.size();
  // When the word ends the line there is no space to find; the length is then huge, and substr
  // cuts it to what is left.
  return line.substr(from, line.find(' ', from) - from);
}

// Returns only the status, so callers can check for a refusal as easily as for a success.
http::status sign_in(unsigned short port, const std::string& path, const std::string& username,
                     const std::string& password) {
  return testing::send_request(
             port, http::verb::post, path, {},
             nlohmann::json{{"username", username}, {"password", password}}.dump())
      .result();
}

// Starts the service twice on one database. The operator's password is announced on the first
// start only, while the demo accounts are announced on both, with a new administrator password the
// second time.
TEST(ServiceProgram, PrintsTheFirstOperatorsPasswordOnceAndDemoAccountsThatSignIn) {
  TemporaryFolder folder;
  const std::vector<std::string> arguments{"--listen", "127.0.0.1:0", "--database",
                                           "sqlite:" + (folder.path() / "t.db").string(), "--demo"};
  std::string first_admin_password;
  for (int start = 0; start < 2; ++start) {
    ChildProcess service(TAPRO_SERVICE_BINARY, arguments);
    const unsigned short port = testing::port_from_start_line(service.read_line());
    // Lines are read in the order they are printed. If the second start announced the operator
    // again, that line would be taken for the demo line and the sign-ins below would fail.
    if (start == 0) {
      const std::string operator_line = service.read_line();
      const std::string password = word_after(operator_line, "with the password ");
      EXPECT_EQ(password.size(), 16u) << operator_line;
      EXPECT_EQ(sign_in(port, "/super-admin/login", "operator", password), http::status::ok);
    }
    const std::string demo_line = service.read_line();
    const std::string admin_password = word_after(demo_line, "demo-admin / ");
    const std::string bartender_password = word_after(demo_line, "demo-bartender / ");
    EXPECT_EQ(sign_in(port, "/auth/login", "demo-admin", admin_password), http::status::ok)
        << demo_line;
    EXPECT_EQ(sign_in(port, "/auth/login", "demo-bartender", bartender_password), http::status::ok);
    if (start == 0) first_admin_password = admin_password;
    // The password from the first start must no longer work once the second has issued its own.
    if (start == 1) {
      EXPECT_EQ(sign_in(port, "/auth/login", "demo-admin", first_admin_password),
                http::status::unauthorized);
    }
    // The service must be gone before the next pass starts another on the same database.
    service.send_signal(SIGTERM);
    EXPECT_EQ(service.wait(), 0);
  }
}

// Whoever reads the start-up output of a service without a business may set
// it up from another machine; once it has one, no code is printed.
TEST(ServiceProgram, PrintsASetUpCodeThatSetsItUpFromAnotherMachine) {
  TemporaryFolder folder;
  // Trusting the loopback address as a proxy makes the service take the caller's address from
  // X-Forwarded-For, so a local test can pose as another machine.
  const std::vector<std::string> arguments{"--listen",
                                           "127.0.0.1:0",
                                           "--database",
                                           "sqlite:" + (folder.path() / "t.db").string(),
                                           "--operator-password",
                                           "chosen operator password",
                                           "--trusted-proxy",
                                           "127.0.0.1"};
  {
    // The inner scope ends the first service before the second one opens the same database.
    ChildProcess service(TAPRO_SERVICE_BINARY, arguments);
    const unsigned short port = testing::port_from_start_line(service.read_line());
    const std::string code_line = service.read_line();
    const std::string code = word_after(code_line, "Set-up code for the first business: ");
    EXPECT_EQ(code.size(), 9u) << code_line;
    const nlohmann::json setup{{"business_name", "The Anchor"},
                               {"owner_name", "Rosa"},
                               {"username", "rosa"},
                               {"password", "harbour lights"},
                               {"setup_code", code}};
    const Response created = testing::send_request(
        port, http::verb::post, "/setup",
        {{"Content-Type", "application/json"}, {"X-Forwarded-For", "192.0.2.40"}}, setup.dump());
    EXPECT_EQ(created.result(), http::status::created) << created.body();
    service.send_signal(SIGTERM);
    EXPECT_EQ(service.wait(), 0);
  }
  ChildProcess restarted(TAPRO_SERVICE_BINARY, arguments);
  // Answering shows it has started serving, with nothing printed before.
  EXPECT_EQ(testing::send_request(testing::port_from_start_line(restarted.read_line()),
                                  http::verb::get, "/setup")
                .body(),
            R"({"code_required":false,"needed":false})");
  restarted.send_signal(SIGTERM);
  // The stop message must directly follow the start-up line, so a set-up code printed between them
  // would fail here.
  EXPECT_EQ(restarted.read_line(), "tapro-service stopped");
  EXPECT_EQ(restarted.wait(), 0);
}

// The path given is the folder itself, which SQLite cannot open as a database. The flags are well
// formed, so the exit code is 1 and not 2.
TEST(ServiceProgram, AnUnusableDatabaseStopsItWithAReason) {
  TemporaryFolder folder;
  ChildProcess service(TAPRO_SERVICE_BINARY, {"--listen", "127.0.0.1:0", "--database",
                                              "sqlite:" + folder.path().string()});
  EXPECT_EQ(service.wait(), 1);
  EXPECT_NE(service.read_error_output().find("cannot open database file"), std::string::npos);
}

}  // namespace
}  // namespace tapro
