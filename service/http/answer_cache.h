// List answers as last sent to one caller (one account and role, one list,
// one encoding), each with the tag of the data it holds. An answer stays good
// until a change to its business commits: forget_business() then retires
// every answer of that business at once. So a till's repeated read of an
// unchanged list is answered from memory without the database, and a page
// just opened gets the bytes the first request compressed. The least
// recently used answers make room for new ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tapro {

class AnswerCache {
 public:
  static constexpr std::size_t kDefaultBytes = 64 << 20;

  struct Answer {
    std::string tag;
    std::string encoding;  // its Content-Encoding; empty when it has none
    std::shared_ptr<const std::string> body;
  };

  explicit AnswerCache(std::size_t max_bytes = kDefaultBytes) : max_bytes_(max_bytes) {}

  // Taken before the business's data is read, and handed to keep().
  std::uint64_t generation(const std::string& business_id) const;
  std::optional<Answer> find(const std::string& business_id, const std::string& caller_key);
  // Keeps `answer` unless a change to the business committed since
  // `generation`. A body larger than the whole cache is not kept.
  void keep(const std::string& business_id, const std::string& caller_key, Answer answer,
            std::uint64_t generation);
  void forget_business(const std::string& business_id);
  // Every business's answers, for when changes may have gone unheard.
  void forget_all();

 private:
  using Order = std::list<std::string>;  // keys, the most recently used first
  struct Entry {
    Answer answer;
    std::uint64_t generation;
    Order::iterator place;
  };

  std::uint64_t generation_locked(const std::string& business_id) const;
  void erase_locked(std::unordered_map<std::string, Entry>::iterator entry);

  mutable std::mutex mutex_;
  const std::size_t max_bytes_;
  std::size_t bytes_ = 0;
  Order order_;
  std::unordered_map<std::string, Entry> entries_;  // by business id, '\n', caller key
  std::unordered_map<std::string, std::uint64_t> generations_;
  std::uint64_t forgotten_all_ = 0;  // added to every business's generation
};

}  // namespace tapro
