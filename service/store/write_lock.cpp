/*
 * Grants the lock through held_, while first_waiting_ keeps lock() callers back.
 */
#include "store/write_lock.h"

namespace tapro {

void WriteLock::lock() {
  std::unique_lock guard(mutex_);
  turn_.wait(guard, [this] { return !held_ && first_waiting_ == 0; });
  held_ = true;
}

void WriteLock::lock_first() {
  std::unique_lock guard(mutex_);
  ++first_waiting_;
  turn_.wait(guard, [this] { return !held_; });
  --first_waiting_;
  held_ = true;
}

void WriteLock::unlock() {
  {
    const std::lock_guard guard(mutex_);
    held_ = false;
  }
  // Wakes all, as a single wake could reach a writer that must still wait.
  turn_.notify_all();
}

}  // namespace tapro
