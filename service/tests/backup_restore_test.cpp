// tapro-service backup and restore, run as the bar's administrator runs them:
// beside (or instead of) the real service, on real SQLite files.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "store/database_use_lock.h"
#include "store/sqlite_database.h"
#include "support/child_process.h"
#include "support/http_client.h"
#include "support/temporary_folder.h"

namespace tapro {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::TemporaryFolder;

// Runs the real service binary as child processes and checks what its backup and restore commands
// leave on disk. One-shot commands go through run, which hands back the exit code and both output
// streams; a live server sits in RunningService, which signs in as the operator and makes plans
// over HTTP. Plans are the traceable data: a test makes them through the service, takes the
// backup's path from the first line the command prints, and looks for the names in the files.
// Tests work in a TemporaryFolder of their own, so they share no database.
constexpr const char* kOperatorPassword = "chosen operator password";

struct CommandResult {
  int exit_code;
  std::string output;
  std::string errors;
};

// Both streams are read before wait(), so that a command with much to print is not left blocked on
// its output while the test waits for it to exit.
CommandResult run(const std::vector<std::string>& arguments) {
  ChildProcess command(TAPRO_SERVICE_BINARY, arguments);
  std::string output = command.read_rest();
  std::string errors = command.read_error_output();
  return {command.wait(), std::move(output), std::move(errors)};
}

// The service on `database`, signed in as its operator.
class RunningService {
 public:
  // Port 0 lets the system pick a free port, so services of several tests can run side by side.
  // Reading the start line both tells the port and holds the constructor back until the service
  // has printed it; only then is the login sent.
  explicit RunningService(const fs::path& database)
      : process_(TAPRO_SERVICE_BINARY,
                 {"--listen", "127.0.0.1:0", "--database", "sqlite:" + database.string(),
                  "--operator-password", kOperatorPassword, "--no-request-log"}),
        port_(testing::port_from_start_line(process_.read_line())) {
    const Response answer = testing::send_request(
        port_, http::verb::post, "/super-admin/login", {},
        nlohmann::json{{"username", "operator"}, {"password", kOperatorPassword}}.dump());
    // at() throws when the login answer has no token, which ends the test here instead of letting
    // later calls fail for want of a session.
    token_ = nlohmann::json::parse(answer.body()).at("token").get<std::string>();
  }

  // Reads only port_ and token_, which stay as the constructor set them, so the first test can
  // call this from its writer thread while the main thread runs a backup.
  http::status make_plan(const std::string& name) const {
    return testing::send_request(port_, http::verb::post, "/super-admin/plans",
                                 {{"Authorization", "Bearer " + token_}},
                                 nlohmann::json{{"name", name},
                                                {"price", 10},
                                                {"max_bars", 1},
                                                {"max_users", 5},
                                                {"max_drinks", 50}}
                                     .dump())
        .result();
  }

  std::set<std::string> plan_names() const {
    const Response answer = testing::send_request(port_, http::verb::get, "/super-admin/plans",
                                                  {{"Authorization", "Bearer " + token_}});
    std::set<std::string> names;
    for (const auto& plan : nlohmann::json::parse(answer.body())) names.insert(plan.at("name"));
    return names;
  }

  void stop() {
    process_.send_signal(SIGTERM);
    // Exit code 0 is part of the check: a service that dies on SIGTERM instead of shutting down in
    // order fails the test.
    EXPECT_EQ(process_.wait(), 0);
  }
  // As a power cut would: its last writes may be in the log only.
  void kill() {
    process_.send_signal(SIGKILL);
    // The process must be gone before a restore is tried, or the restore could be refused because
    // the database is still in use. The exit status is ignored, as a killed process has no success
    // to report.
    process_.wait();
  }

 private:
  // Must stay declared before port_: members are initialised in this order, and port_ is read from
  // the output of process_.
  ChildProcess process_;
  unsigned short port_;
  std::string token_;
};

std::set<std::string> plan_names_in(const fs::path& database) {
  SqliteDatabase file(database.string());
  std::set<std::string> names;
  for (const Row& row : file.query("SELECT name FROM plans")) names.insert(row.text(0));
  return names;
}

std::string contents_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void make_sqlite_file(const fs::path& path, const std::string& statements) {
  SqliteConnection(path.string()).execute(statements);
}

TEST(BackupAndRestore, ABackupDuringWritesHoldsEveryWriteAcknowledgedBeforeIt) {
  TemporaryFolder folder;
  const fs::path database = folder.path() / "tapro.db";
  RunningService service(database);
  std::atomic<int> acknowledged = 0;
  std::atomic<bool> writing = true;
  std::atomic<bool> refused = false;
  std::thread writer([&] {
    for (int next = 0; writing && !refused; ++next) {
      refused = service.make_plan("Plan " + std::to_string(next)) != http::status::created;
      // Stored after the 201 has arrived, so a value of n means that Plan 0 to Plan n-1 have all
      // been acknowledged.
      if (!refused) acknowledged = next + 1;
    }
  });
  while (acknowledged < 20 && !refused) std::this_thread::yield();
  // Taken before the backup starts, as this is the promise under test: with 23 here, Plan 0 to
  // Plan 22 must be in the copy. Plans made while the backup runs may be in it or not, and are not
  // checked.
  const int before_backup = acknowledged;
  const CommandResult backup = run({"backup", (folder.path() / "backups").string(), "--database",
                                    "sqlite:" + database.string()});
  // The writer is stopped and joined before the first ASSERT, because a failing ASSERT returns
  // from the test and destroying a thread that is still joinable ends the whole program.
  writing = false;
  writer.join();
  ASSERT_FALSE(refused);
  ASSERT_EQ(backup.exit_code, 0) << backup.errors;

  const fs::path copy = backup.output.substr(0, backup.output.find('\n'));
  EXPECT_EQ(copy.parent_path(), folder.path() / "backups");
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(SqliteDatabase(copy.string()).query("PRAGMA quick_check").front().text(0), "ok");
  const std::set<std::string> copied = plan_names_in(copy);
  for (int plan = 0; plan < before_backup; ++plan) {
    EXPECT_TRUE(copied.contains("Plan " + std::to_string(plan))) << plan;
  }
  service.stop();
}

TEST(BackupAndRestore, KeepsTheNewestBackupsAndNothingElseGoes) {
  struct Case {
    int earlier;
    std::vector<std::string> flags;
    int kept;
  };
  // kept counts the new backup too. With 13 earlier ones the new one makes 14 and all stay; with
  // 14 it makes 15 and the oldest goes, which pins the default at 14. With --keep 3, the new one
  // and the two newest of the five remain.
  const std::vector<Case> cases{
      {0, {}, 1}, {13, {}, 14}, {14, {}, 14}, {20, {}, 14}, {5, {"--keep", "3"}, 3},
  };
  for (const auto& [earlier, flags, kept] : cases) {
    TemporaryFolder folder;
    const fs::path database = folder.path() / "tapro.db";
    make_sqlite_file(database, "CREATE TABLE sales (amount INTEGER)");
    const fs::path backups = folder.path() / "backups";
    fs::create_directory(backups);
    std::vector<std::string> older;
    for (int day = 1; day <= earlier; ++day) {
      older.push_back("tapro-202001" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                      "-120000.db");
      // These files are written moments apart and hold plain text, so their age shows in the name
      // alone and not in the file times or contents.
      std::ofstream(backups / older.back()) << "an earlier backup";
    }
    // The second name has the prefix and the extension of a backup but no timestamp, so a clean-up
    // that matched too loosely would delete it.
    for (const char* other : {"notes.txt", "tapro-before-the-move.db"}) {
      std::ofstream(backups / other) << "not a backup";
    }

    std::vector<std::string> arguments{"backup", backups.string(), "--database",
                                       "sqlite:" + database.string()};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    const CommandResult backup = run(arguments);
    ASSERT_EQ(backup.exit_code, 0) << backup.errors;

    std::set<std::string> expected{
        "notes.txt", "tapro-before-the-move.db",
        fs::path(backup.output.substr(0, backup.output.find('\n'))).filename().string()};
    // The new backup fills one of the kept places, so kept - 1 older ones remain, taken from the
    // end because older runs from oldest to newest. For 20 earlier and 14 kept that is the last
    // 13, days 08 to 20; for kept 1 the range is empty.
    expected.insert(older.end() - (kept - 1), older.end());
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(backups)) {
      found.insert(entry.path().filename().string());
    }
    EXPECT_EQ(found, expected) << earlier << " earlier backups";
  }
}

TEST(BackupAndRestore, ARestoreIsRefusedWhileTheServiceRuns) {
  TemporaryFolder folder;
  const fs::path database = folder.path() / "tapro.db";
  RunningService service(database);
  const std::string location = "sqlite:" + database.string();
  const CommandResult backup = run({"backup", folder.path().string(), "--database", location});
  ASSERT_EQ(backup.exit_code, 0) << backup.errors;

  const CommandResult restore =
      run({"restore", backup.output.substr(0, backup.output.find('\n')), "--database", location});
  EXPECT_EQ(restore.exit_code, 1);
  EXPECT_NE(restore.errors.find("a tapro-service is using the database"), std::string::npos)
      << restore.errors;
  EXPECT_EQ(service.make_plan("Still serving"), http::status::created);
  service.stop();
}

TEST(BackupAndRestore, AServiceDoesNotStartOnADatabaseBeingRestored) {
  TemporaryFolder folder;
  const fs::path database = folder.path() / "tapro.db";
  // Stands in for a restore in progress: the test holds the lock itself until it ends, so the
  // outcome does not depend on timing.
  const DatabaseUseLock restoring(database.string(), DatabaseUseLock::Use::alone);
  // Started as a bare ChildProcess because RunningService would wait for a start line and a login
  // that are not to come.
  ChildProcess service(TAPRO_SERVICE_BINARY,
                       {"--listen", "127.0.0.1:0", "--database", "sqlite:" + database.string(),
                        "--operator-password", kOperatorPassword});
  EXPECT_EQ(service.wait(), 1);
  EXPECT_NE(
      service.read_error_output().find("is being restored; start the service when it is done"),
      std::string::npos);
}

TEST(BackupAndRestore, ARestoreRefusesWhatIsNotABackupOfThisTapro) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  const std::vector<Case> cases{
      {"missing", [](const fs::path&) {}, "there is no file at"},
      {"text", [](const fs::path& file) { std::ofstream(file) << "drinks,price\nlager,3\n"; },
       "is not a whole SQLite database"},
      {"other-sqlite",
       [](const fs::path& file) { make_sqlite_file(file, "CREATE TABLE notes (text TEXT)"); },
       "is not a Tapro database"},
      {"later-tapro",
       [](const fs::path& file) {
         // Version 1 alone would look like an older database; the row with the higher number is
         // what has to cause the refusal.
         make_sqlite_file(file,
                          "CREATE TABLE schema_versions (version INTEGER PRIMARY KEY);"
                          "INSERT INTO schema_versions VALUES (1), (100000)");
       },
       "comes from a later Tapro (schema version 100000"},
  };
  for (const auto& [name, make, reason] : cases) {
    TemporaryFolder folder;
    const fs::path database = folder.path() / "tapro.db";
    make_sqlite_file(database, "CREATE TABLE sales (amount INTEGER); INSERT INTO sales VALUES (5)");
    const std::string before = contents_of(database);
    const fs::path file = folder.path() / (name + ".db");
    make(file);

    const CommandResult restore =
        run({"restore", file.string(), "--database", "sqlite:" + database.string()});
    EXPECT_EQ(restore.exit_code, 1) << name;
    EXPECT_NE(restore.errors.find(reason), std::string::npos) << name << ": " << restore.errors;
    // Compares the raw bytes, so even a rewrite that kept the same rows would show.
    EXPECT_EQ(contents_of(database), before) << name;
    // No working file of the refused restore may be left behind. The whole path is searched, so
    // the temporary folder's own name must not contain "restor" either.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      EXPECT_EQ(entry.path().string().find("restor"), std::string::npos) << entry.path();
    }
  }
}

TEST(BackupAndRestore, AServiceStartedAfterARestoreFindsTheBackupsState) {
  TemporaryFolder folder;
  const fs::path database = folder.path() / "data" / "tapro.db";
  const std::string location = "sqlite:" + database.string();
  std::string copy;
  {
    RunningService service(database);
    ASSERT_EQ(service.make_plan("Before the backup"), http::status::created);
    const CommandResult backup =
        run({"backup", (folder.path() / "backups").string(), "--database", location});
    ASSERT_EQ(backup.exit_code, 0) << backup.errors;
    copy = backup.output.substr(0, backup.output.find('\n'));
    ASSERT_EQ(service.make_plan("After the backup"), http::status::created);
    // Killed rather than stopped so that the last plan may still be in SQLite's log. The restore
    // must then carry that log's content into the database it sets aside, which is checked below.
    service.kill();
  }

  const CommandResult restore = run({"restore", copy, "--database", location});
  ASSERT_EQ(restore.exit_code, 0) << restore.errors;
  const std::string marker = "kept as ";
  const auto kept_at = restore.output.find(marker);
  ASSERT_NE(kept_at, std::string::npos) << restore.output;
  // The path lies between the marker and ". Start". In "kept as /t/x.db. Start" the marker begins
  // at 0 and is 8 long, and ". Start" is at 15, so 15 - 0 - 8 gives the 7 characters of the path.
  const fs::path kept = restore.output.substr(
      kept_at + marker.size(), restore.output.find(". Start") - kept_at - marker.size());
  EXPECT_TRUE(plan_names_in(kept).contains("After the backup")) << kept;
  EXPECT_EQ(fs::status(database).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  RunningService restored(database);
  const std::set<std::string> plans = restored.plan_names();
  EXPECT_TRUE(plans.contains("Before the backup"));
  EXPECT_FALSE(plans.contains("After the backup"));
  restored.stop();
}

TEST(BackupAndRestore, APostgreSqlDatabaseIsLeftToItsOwnTools) {
  TemporaryFolder folder;
  // The refusal must come from the kind of location, with advice on pg_dump, and not from a failed
  // attempt to connect.
  const std::string location = "postgresql://tapro@127.0.0.1:1/tapro";
  for (const std::string command : {"backup", "restore"}) {
    const CommandResult result =
        run({command, (folder.path() / "copy").string(), "--database", location});
    EXPECT_EQ(result.exit_code, 1) << command;
    EXPECT_NE(result.errors.find("pg_dump"), std::string::npos) << command << ": " << result.errors;
    EXPECT_NE(result.errors.find("docs/deploying.md"), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace tapro
