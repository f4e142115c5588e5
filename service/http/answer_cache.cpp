#include "http/answer_cache.h"

namespace tapro {

std::shared_ptr<const std::string> AnswerCache::find(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  order_.splice(order_.begin(), order_, found->second.place);
  return found->second.body;
}

void AnswerCache::keep(const std::string& key, std::string body) {
  if (body.size() > max_bytes_) return;
  auto kept = std::make_shared<const std::string>(std::move(body));
  const std::lock_guard lock(mutex_);
  if (entries_.contains(key)) return;
  bytes_ += kept->size();
  while (bytes_ > max_bytes_) {
    const auto oldest = entries_.find(order_.back());
    bytes_ -= oldest->second.body->size();
    entries_.erase(oldest);
    order_.pop_back();
  }
  order_.push_front(key);
  entries_.emplace(key, Entry{std::move(kept), order_.begin()});
}

}  // namespace tapro
