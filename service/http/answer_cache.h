// Compressed list answers by their tag, so that a till asking for a list it
// does not hold yet (a page just opened, another till of the same account)
// gets the bytes gzip made for the first one. A tag names one version of one
// caller's list, so an entry never goes stale: changed data comes with a new
// tag, and the least recently used entries make room for the new ones.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tapro {

class AnswerCache {
 public:
  static constexpr std::size_t kDefaultBytes = 64 << 20;

  explicit AnswerCache(std::size_t max_bytes = kDefaultBytes) : max_bytes_(max_bytes) {}

  std::shared_ptr<const std::string> find(const std::string& key);
  // A body larger than the whole cache is not kept.
  void keep(const std::string& key, std::string body);

 private:
  using Order = std::list<std::string>;  // keys, the most recently used first
  struct Entry {
    std::shared_ptr<const std::string> body;
    Order::iterator place;
  };

  std::mutex mutex_;
  const std::size_t max_bytes_;
  std::size_t bytes_ = 0;
  Order order_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tapro
