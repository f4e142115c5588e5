// Writes committed together on a real database: writes queued meanwhile
// share one commit, a failed write is undone alone, and nobody is told of a
// write, nor runs its after-commit work, before its commit is done; a batch
// whose commit fails tells every write and leaves nothing behind. With
// several connections, one business's writes keep their order and run one
// batch at a time while another business's commit meanwhile.
#include "store/write_batcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>

#include "support/test_database.h"

namespace tapro {
namespace {

class WriteBatches : public ::testing::Test {
 protected:
  WriteBatches() {
    const auto setup = database_.open();
    setup->execute("CREATE TABLE tabs (id TEXT PRIMARY KEY)");
    setup->execute(
        "CREATE TABLE lines (n INTEGER, tab_id TEXT REFERENCES tabs (id) "
        "DEFERRABLE INITIALLY DEFERRED)");
    setup->execute("INSERT INTO tabs (id) VALUES ('ann')");
  }

  // A write of line `n` in a transaction of its own, as a route opens one.
  static WriteBatcher::Write line(int n, const std::string& tab = "ann", bool fails = false) {
    return [n, tab, fails](Database& db) {
      WriteTransaction transaction(db);
      db.execute("INSERT INTO lines (n, tab_id) VALUES (?, ?)", {std::int64_t{n}, tab});
      if (fails) throw std::runtime_error("refused");
      db.when_committed([] {});
      transaction.commit();
    };
  }

  std::int64_t committed_lines() {
    return database_.open()->query("SELECT COUNT(*) FROM lines").front().integer(0);
  }

  // Submits every write, lets the first go once all are queued (it waits on
  // `queued`), and answers how each ended.
  static std::vector<std::exception_ptr> outcomes_of(WriteBatcher& batcher,
                                                     const std::vector<WriteBatcher::Write>& writes,
                                                     std::promise<void>& queued) {
    std::vector<std::exception_ptr> outcomes(writes.size());
    std::vector<std::promise<void>> told(writes.size());
    for (std::size_t n = 0; n < writes.size(); ++n) {
      batcher.submit(writes[n], [&, n](std::exception_ptr outcome) {
        outcomes[n] = outcome;
        told[n].set_value();
      });
    }
    queued.set_value();
    for (auto& one : told) one.get_future().wait();
    return outcomes;
  }

  testing::TestDatabase database_;
};

TEST_F(WriteBatches, WritesQueuedMeanwhileShareOneCommitAndAFailedOneIsUndoneAlone) {
  std::vector<std::int64_t> seen_when_told(6, -1);
  std::vector<std::exception_ptr> outcomes(6);
  std::promise<void> queued;
  std::vector<std::promise<void>> told(6);
  {
    WriteBatcher batcher(database_.open());
    // The first write holds its batch open until the others are queued.
    batcher.submit(
        [&, first = line(0)](Database& db) {
          queued.get_future().wait();
          first(db);
        },
        [&](std::exception_ptr outcome) {
          outcomes[0] = outcome;
          told[0].set_value();
        });
    for (int n = 1; n < 6; ++n) {
      batcher.submit(line(n, "ann", n == 3), [&, n](std::exception_ptr outcome) {
        outcomes[n] = outcome;
        seen_when_told[n] = committed_lines();
        told[n].set_value();
      });
    }
    queued.set_value();
    for (auto& one : told) one.get_future().wait();
  }
  // The failed write hears of its own failure; the others of the commit.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(static_cast<bool>(outcomes[n]), n == 3) << n;
  // Lines 1 to 5 were committed together, after line 0: whichever was told
  // first already saw all of them, less the one that failed.
  for (int n = 1; n < 6; ++n) EXPECT_EQ(seen_when_told[n], 5) << n;
  EXPECT_EQ(committed_lines(), 5);
  EXPECT_EQ(database_.open()->query("SELECT COUNT(*) FROM lines WHERE n = 3").front().integer(0),
            0);
}

TEST_F(WriteBatches, ABatchWhoseCommitFailsTellsEveryWriteAndLeavesNothing) {
  std::promise<void> queued;
  std::atomic<int> after_commit_runs = 0;
  const std::vector<WriteBatcher::Write> writes{
      // Holds the batch open until the others are queued.
      [&](Database&) { queued.get_future().wait(); },
      line(1),
      // Its tab does not exist: the check waits for the commit, which fails.
      line(2, "nobody"),
      [&](Database& db) {
        WriteTransaction transaction(db);
        db.execute("INSERT INTO lines (n, tab_id) VALUES (3, 'ann')");
        db.when_committed([&] { ++after_commit_runs; });
        transaction.commit();
      },
  };
  std::vector<std::exception_ptr> outcomes;
  {
    WriteBatcher batcher(database_.open());
    outcomes = outcomes_of(batcher, writes, queued);

    // The batcher goes on with the next batch.
    std::promise<std::exception_ptr> next;
    batcher.submit(line(4), [&](std::exception_ptr outcome) { next.set_value(outcome); });
    EXPECT_FALSE(next.get_future().get());
  }
  for (std::size_t n = 1; n < writes.size(); ++n) EXPECT_TRUE(outcomes[n]) << n;
  EXPECT_EQ(after_commit_runs, 0);
  EXPECT_EQ(committed_lines(), 1);
}

// A statement whose answer is not read may fail only once its write has
// ended, when the next write's statement is read. The failed write must not
// count as done, nor may undoing the next write reach back into it.
TEST_F(WriteBatches, AnUnreadStatementThatFailsIsNeverToldAsDone) {
  std::promise<void> queued;
  const std::vector<WriteBatcher::Write> writes{
      [&](Database&) { queued.get_future().wait(); },
      [](Database& db) {
        WriteTransaction transaction(db);
        db.execute("INSERT INTO lines (n, tab_id) VALUES (1, 'ann')");
        db.execute_unread("INSERT INTO tabs (id) VALUES ('ann')");
        transaction.commit();
      },
      line(2),
  };
  WriteBatcher batcher(database_.open());
  const std::vector<std::exception_ptr> outcomes = outcomes_of(batcher, writes, queued);
  EXPECT_TRUE(outcomes[1]);
  EXPECT_EQ(database_.open()->query("SELECT COUNT(*) FROM lines WHERE n = 1").front().integer(0),
            0);
  // Each write told it is done is there.
  const std::int64_t second = static_cast<bool>(outcomes[2]) ? 0 : 1;
  EXPECT_EQ(database_.open()->query("SELECT COUNT(*) FROM lines WHERE n = 2").front().integer(0),
            second);
}

TEST_F(WriteBatches, SeveralConnectionsCommitOtherBusinessesWhileOneWaits) {
  if (!testing::testing_postgresql()) GTEST_SKIP() << "SQLite has one writer for every business";
  database_.open()->execute("INSERT INTO tabs (id) VALUES ('bob')");
  std::vector<std::unique_ptr<Database>> connections;
  for (int n = 0; n < 3; ++n) connections.push_back(database_.open());
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::mutex mutex;
  std::vector<int> ann_order;
  std::atomic<int> ann_running = 0, most_ann_at_once = 0;
  std::vector<std::promise<void>> ann_told(5);
  std::promise<std::exception_ptr> bob_told;
  {
    WriteBatcher batcher(std::move(connections));
    for (int n = 0; n < 5; ++n) {
      const auto write = [&, n, ann_line = line(n)](Database& db) {
        most_ann_at_once = std::max(most_ann_at_once.load(), ++ann_running);
        if (n == 0) released.wait();  // holds the business's first batch open
        ann_line(db);
        {
          std::lock_guard lock(mutex);
          ann_order.push_back(n);
        }
        --ann_running;
      };
      batcher.submit(
          write, [&, n](std::exception_ptr) { ann_told[n].set_value(); }, "ann");
    }
    batcher.submit(
        line(10, "bob"), [&](std::exception_ptr outcome) { bob_told.set_value(outcome); }, "bob");
    auto bob = bob_told.get_future();
    ASSERT_EQ(bob.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(bob.get());
    {
      std::lock_guard lock(mutex);
      EXPECT_TRUE(ann_order.empty());
    }
    release.set_value();
    for (auto& told : ann_told) told.get_future().wait();
  }
  EXPECT_EQ(ann_order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(most_ann_at_once, 1);
  EXPECT_EQ(committed_lines(), 6);
}

}  // namespace
}  // namespace tapro
