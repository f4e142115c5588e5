// Reads sent ahead, on the store the run asks for: a later query of the same
// statement and values gets what the database holds at that moment, whether
// the answer came ahead or not, and never an answer from before a change.
#include <gtest/gtest.h>

#include "support/test_database.h"

namespace tapro {
namespace {

class ReadingAhead : public ::testing::Test {
 protected:
  ReadingAhead() : db_(database_.connection()) {
    db_.execute("CREATE TABLE stock (drink TEXT PRIMARY KEY, units INTEGER NOT NULL)");
    db_.execute("INSERT INTO stock (drink, units) VALUES ('lager', 10), ('cider', 4)");
  }

  std::int64_t units_of(const std::string& drink) {
    return db_.query(kUnits, {drink}).at(0).integer(0);
  }
  void read_units_ahead(const std::string& drink) { db_.read_ahead(kUnits, {drink}); }

  static constexpr const char* kUnits = "SELECT units FROM stock WHERE drink = ?";
  testing::TestDatabase database_;
  Database& db_;
};

TEST_F(ReadingAhead, AnswersTheQueriesThatAskForThemInAnyOrder) {
  WriteTransaction transaction(db_);
  read_units_ahead("lager");
  read_units_ahead("cider");
  read_units_ahead("lager");  // asked twice, sent once
  EXPECT_EQ(units_of("cider"), 4);
  EXPECT_EQ(units_of("lager"), 10);
  EXPECT_TRUE(db_.query(kUnits, {std::string("stout")}).empty());
  EXPECT_EQ(units_of("lager"), 10);  // its answer was taken: asked afresh
  transaction.commit();
}

TEST_F(ReadingAhead, IsNotTakenOnceAStatementThatMayChangeRowsWasSent) {
  struct Change {
    std::string why;
    std::function<void()> change;
  };
  const std::vector<Change> changes{
      {"an unread change", [&] { db_.execute_unread("UPDATE stock SET units = units - 1"); }},
      {"a change read", [&] { db_.execute("UPDATE stock SET units = units - 1"); }},
      {"a change by query",
       [&] {
         db_.query("UPDATE stock SET units = units - 1 WHERE drink = 'lager' RETURNING units");
       }},
  };
  std::int64_t expected = 10;
  for (const Change& change : changes) {
    WriteTransaction transaction(db_);
    read_units_ahead("lager");
    change.change();
    EXPECT_EQ(units_of("lager"), --expected) << change.why;
    transaction.commit();
  }
}

// Both answers arrive with one sync, the stale one first.
TEST_F(ReadingAhead, SentAgainAfterAChangeAnswersWithTheLaterRead) {
  WriteTransaction transaction(db_);
  read_units_ahead("lager");
  db_.execute_unread("UPDATE stock SET units = 3 WHERE drink = 'lager'");
  read_units_ahead("lager");
  EXPECT_EQ(units_of("lager"), 3);
  transaction.commit();
}

TEST_F(ReadingAhead, InAnUndoneTransactionLeavesNothingForTheNext) {
  {
    WriteTransaction undone(db_);
    read_units_ahead("lager");
    db_.execute_unread("UPDATE stock SET units = 0");
    read_units_ahead("lager");
  }
  WriteTransaction transaction(db_);
  db_.execute("UPDATE stock SET units = 7 WHERE drink = 'lager'");
  EXPECT_EQ(units_of("lager"), 7);
  transaction.commit();
}

}  // namespace
}  // namespace tapro
