#include "store/sqlite_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/database_location.h"
#include "support/temporary_folder.h"

namespace tapro {
namespace {

namespace fs = std::filesystem;

using testing::TemporaryFolder;

TEST(SqliteConnection, CreatesTheFileAndItsFolderInWalMode) {
  TemporaryFolder folder;
  const auto file = folder.path() / "nested" / "tapro.db";
  SqliteConnection connection(file.string());
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(connection.journal_mode(), "wal");

  connection.execute("CREATE TABLE kept (value TEXT); INSERT INTO kept VALUES ('x');");
  SqliteConnection reopened(file.string());
  EXPECT_NO_THROW(reopened.execute("SELECT value FROM kept"));
}

TEST(SqliteConnection, ReportsFilesThatAreNoDatabase) {
  TemporaryFolder folder;
  const auto not_a_database = folder.path() / "notes.txt";
  std::ofstream(not_a_database) << "these are not the bytes of a database, not at all......";
  EXPECT_THROW(SqliteConnection(not_a_database.string()), std::runtime_error);
  EXPECT_THROW(SqliteConnection(folder.path().string()), std::runtime_error);
}

TEST(SqliteConnection, ExecuteReportsBadStatements) {
  TemporaryFolder folder;
  SqliteConnection connection((folder.path() / "a.db").string());
  EXPECT_THROW(connection.execute("SELEC nonsense"), std::runtime_error);
}

TEST(DatabaseLocation, AcceptsSqlitePathsAndPostgresUrls) {
  EXPECT_EQ(parse_database_location("sqlite:var/tapro.db").target, "var/tapro.db");
  EXPECT_EQ(parse_database_location("sqlite:var/tapro.db").kind, DatabaseLocation::Kind::sqlite);
  EXPECT_EQ(parse_database_location("postgresql://u@h/db").kind,
            DatabaseLocation::Kind::postgresql);
  for (const char* text : {"", "sqlite:", "var/tapro.db", "mysql://h/db"}) {
    EXPECT_THROW(parse_database_location(text), std::invalid_argument) << text;
  }
}

TEST(DatabaseLocation, IsShownWithoutItsPassword) {
  const std::pair<const char*, const char*> cases[] = {
      {"sqlite:var/tapro.db", "var/tapro.db"},
      {"postgresql://tapro:s3cret@db.example:5432/tapro",
       "postgresql://tapro@db.example:5432/tapro"},
      {"postgresql://db.example:5432/tapro", "postgresql://db.example:5432/tapro"},
      {"postgresql:///tapro?host=/run/pg&password=s3cret&user=tapro",
       "postgresql:///tapro?host=/run/pg&password=***&user=tapro"},
      {"postgresql:///tapro?password=s3cret", "postgresql:///tapro?password=***"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(shown_location(parse_database_location(text)), shown) << text;
  }
}

}  // namespace
}  // namespace tapro
