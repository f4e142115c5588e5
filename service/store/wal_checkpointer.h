// Copies the write-ahead log back into the database file from a thread of its
// own, so that no commit pays for a checkpoint. Connections that attach to it
// turn SQLite's automatic checkpoint off and report the log's length after
// each commit; the thread wakes each time the log grows by `wake_frames`
// pages, and once a second. It copies the log with PASSIVE checkpoints, which
// block neither readers nor writers. Once the log has passed `restart_frames`
// pages, it holds the writers back for the few frames they added meanwhile
// and restarts the log, so that the next commit writes from its beginning and
// the file stays bounded. A commit is in the log before COMMIT returns, so a
// crash of the process loses none, whenever it comes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "store/sqlite_connection.h"
#include "store/write_lock.h"

namespace tapro {

struct WalLimits {
  int wake_frames = 4096;
  int restart_frames = 16384;
};

class WalCheckpointer {
 public:
  // `write_lock` is the one the writers of this process hold while they write.
  WalCheckpointer(const std::string& path, std::shared_ptr<WriteLock> write_lock,
                  WalLimits limits = {});
  // Stops the thread and waits for it.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // From now on the connection's commits leave checkpoints to this thread.
  void attach(sqlite3* connection);

 private:
  static int on_commit(void* checkpointer, sqlite3* connection, const char* schema, int frames);
  void log_grew(int frames);
  void run();
  void checkpoint();

  SqliteConnection connection_;
  std::shared_ptr<WriteLock> write_lock_;
  WalLimits limits_;
  std::atomic<int> last_frames_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tapro
