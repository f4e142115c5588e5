/*
 * Keeps answers in a map, with a list of their keys in order of use, all under one mutex. A caller
 * takes generation(), reads its data and then calls keep(), which drops the answer if the number
 * has changed meanwhile. Forgetting one business only raises its counter; its old entries go when
 * they are next looked up, replaced or pushed out.
 */
#include "http/answer_cache.h"

namespace tapro {

std::uint64_t AnswerCache::generation_locked(const std::string& business_id) const {
  const auto found = generations_.find(business_id);
  // Both counters only grow, so raising either gives a new number: 2 + 3 is 5, and 6 after
  // forget_all().
  return forgotten_all_ + (found == generations_.end() ? 0 : found->second);
}

std::uint64_t AnswerCache::generation(const std::string& business_id) const {
  const std::lock_guard lock(mutex_);
  return generation_locked(business_id);
}

void AnswerCache::erase_locked(std::unordered_map<std::string, Entry>::iterator entry) {
  bytes_ -= entry->second.answer.body->size();
  order_.erase(entry->second.place);
  entries_.erase(entry);
}

std::optional<AnswerCache::Answer> AnswerCache::find(const std::string& business_id,
                                                     const std::string& caller_key) {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(business_id + '\n' + caller_key);
  if (found == entries_.end()) return std::nullopt;
  if (found->second.generation != generation_locked(business_id)) {
    erase_locked(found);
    return std::nullopt;
  }
  // splice() moves the node without invalidating the iterator stored in the entry.
  order_.splice(order_.begin(), order_, found->second.place);
  return found->second.answer;
}

void AnswerCache::keep(const std::string& business_id, const std::string& caller_key, Answer answer,
                       std::uint64_t generation) {
  if (!answer.body || answer.body->size() > max_bytes_) return;
  const std::string key = business_id + '\n' + caller_key;
  const std::lock_guard lock(mutex_);
  if (generation != generation_locked(business_id)) return;
  if (const auto old = entries_.find(key); old != entries_.end()) erase_locked(old);
  // Counted before the eviction below, so that makes room for this body too. The size check above
  // ensures the loop ends, at the latest with an empty cache.
  bytes_ += answer.body->size();
  while (bytes_ > max_bytes_) erase_locked(entries_.find(order_.back()));
  order_.push_front(key);
  entries_.emplace(key, Entry{std::move(answer), generation, order_.begin()});
}

void AnswerCache::forget_business(const std::string& business_id) {
  const std::lock_guard lock(mutex_);
  ++generations_[business_id];
}

void AnswerCache::forget_all() {
  const std::lock_guard lock(mutex_);
  ++forgotten_all_;
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}

}  // namespace tapro
