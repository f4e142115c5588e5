// The lock the writers of one process take in turn, around each write
// transaction. The log checkpointer's restart goes before every writer still
// waiting: with a plain mutex, a writer that commits again and again takes
// it back before the checkpointer wakes, and the log grows without bound.
#pragma once

#include <condition_variable>
#include <mutex>

namespace tapro {

class WriteLock {
 public:
  // For writers: waits while another writer holds it or a restart waits.
  void lock();
  void unlock();
  // For the checkpointer: waits only for the writer holding it, and keeps
  // new ones out meanwhile. Released with unlock().
  void lock_first();

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  bool held_ = false;
  int first_waiting_ = 0;
};

}  // namespace tapro
