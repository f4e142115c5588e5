// The tapro-service program on storage that fails it: a full disk, a
// read-only file system, files its account may not write; and the modes of
// the files it makes. The faults are made on a private tmpfs, which only
// root can mount.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "program_under_test.h"
#include "support/temporary_folder.h"

namespace tapro {
namespace {

using testing::PrivateMount;
using testing::ProgramStart;
using testing::ProgramUnderTest;
using testing::TemporaryFolder;

#define REQUIRE_PRIVATE_MOUNTS()                                                     \
  if (const std::string why = testing::private_mounts_unavailable(); !why.empty()) { \
    GTEST_SKIP() << "needs a private tmpfs: " << why;                                \
  }

// Writes to `path` until the disk holds no more.
void fill_disk(const std::filesystem::path& path) {
  std::ofstream filler(path, std::ios::binary);
  const std::string block(64 * 1024, 'x');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
}

nlohmann::json answer_json(const Response& response) {
  return nlohmann::json::parse(response.body(), nullptr, false);
}

// /health once its probe has seen `status`, or its last answer after a while.
Response health_once(ProgramUnderTest& service, http::status status) {
  Response answer = service.get("/health");
  for (int tries = 0; tries < 100 && answer.result() != status; ++tries) {
    usleep(100'000);
    answer = service.get("/health");
  }
  return answer;
}

mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

TEST(ServiceProgramStorage, AFullDiskAnswers507NamesTheFileAndWritesResumeOnceSpaceIsFree) {
  REQUIRE_PRIVATE_MOUNTS();
  TemporaryFolder folder;
  PrivateMount disk(folder.path() / "disk", 8 * 1024 * 1024);
  const auto database = folder.path() / "disk" / "tapro.db";
  ProgramUnderTest service({.database = database});
  ASSERT_EQ(service.sell().result(), http::status::created);

  fill_disk(folder.path() / "disk" / "filler");
  const Response refused = service.sell();
  EXPECT_EQ(refused.result(), http::status::insufficient_storage) << refused.body();
  EXPECT_NE(answer_json(refused).value("message", "").find("The server's disk is full"),
            std::string::npos)
      << refused.body();
  const Response degraded = health_once(service, http::status::service_unavailable);
  EXPECT_EQ(degraded.result(), http::status::service_unavailable);
  EXPECT_EQ(answer_json(degraded).value("status", ""), "degraded");
  EXPECT_EQ(answer_json(degraded).value("writes", ""), "failing");
  EXPECT_EQ(answer_json(degraded).value("service", ""), "tapro");
  EXPECT_EQ(answer_json(degraded).value("version", ""), TAPRO_VERSION);
  EXPECT_NE(answer_json(degraded).value("message", "").find("disk is full"), std::string::npos)
      << degraded.body();

  std::filesystem::remove(folder.path() / "disk" / "filler");
  EXPECT_EQ(service.sell().result(), http::status::created);
  EXPECT_EQ(
      answer_json(health_once(service, http::status::ok)),
      nlohmann::json(
          {{"status", "ok"}, {"writes", "ok"}, {"service", "tapro"}, {"version", TAPRO_VERSION}}));

  const std::string log = service.stop();
  EXPECT_NE(log.find("database file " + database.string() + ": the disk is full"),
            std::string::npos)
      << log;
}

TEST(ServiceProgramStorage, StorageItCannotWriteStopsItNamingTheFileAndTheReason) {
  REQUIRE_PRIVATE_MOUNTS();
  TemporaryFolder folder;
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                  std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_exec);
  PrivateMount read_only(folder.path() / "read-only", 4 * 1024 * 1024);
  const auto on_read_only = folder.path() / "read-only" / "tapro.db";
  std::ofstream(on_read_only).close();
  read_only.make_read_only();

  // A folder of root's, and in a folder nobody may write, a file of root's.
  const auto in_roots_folder = folder.path() / "roots" / "tapro.db";
  std::filesystem::create_directories(in_roots_folder.parent_path());
  const auto roots_file = folder.path() / "nobodys" / "tapro.db";
  std::filesystem::create_directories(roots_file.parent_path());
  ASSERT_EQ(chown(roots_file.parent_path().c_str(), 65534, 65534), 0);
  std::ofstream(roots_file).close();

  const std::vector<std::string> as_nobody{"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                           "--clear-groups"};
  struct Case {
    std::filesystem::path database;
    std::vector<std::string> wrapper;
    std::string reason;
  };
  for (const Case& asked : {
           Case{on_read_only,
                {},
                "cannot write the database file " + on_read_only.string() + ": read-only"},
           Case{in_roots_folder, as_nobody,
                "cannot write the database folder " + in_roots_folder.parent_path().string() +
                    ": permission denied for account nobody"},
           Case{roots_file, as_nobody,
                "cannot write the database file " + roots_file.string() +
                    ": permission denied for account nobody"},
       }) {
    const auto refusal =
        testing::start_refused({.database = asked.database, .wrapper = asked.wrapper});
    EXPECT_EQ(refusal.exit_code, 1) << asked.reason << refusal.errors;
    EXPECT_NE(refusal.errors.find(asked.reason), std::string::npos) << refusal.errors;
  }
}

TEST(ServiceProgramStorage, TheDatabaseAndItsLogAndFolderAreTheServiceAccountsAlone) {
  TemporaryFolder folder;
  const auto database = folder.path() / "made" / "tapro.db";
  ProgramUnderTest service({.database = database});
  ASSERT_EQ(service.sell().result(), http::status::created);
  for (const std::string& file :
       {database.string(), database.string() + "-wal", database.string() + "-shm"}) {
    EXPECT_EQ(mode_of(file), 0600u) << file;
  }
  EXPECT_EQ(mode_of(database.parent_path()), 0700u);
  service.stop();
}

}  // namespace
}  // namespace tapro
