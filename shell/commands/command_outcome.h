// What a shell command answers the page: a string either way, which resolves
// or rejects the page's promise.
#pragma once

#include <string>

namespace tapro::shell {

struct CommandOutcome {
  bool succeeded;
  std::string text;

  static CommandOutcome resolve(std::string text) { return {true, std::move(text)}; }
  static CommandOutcome reject(std::string text) { return {false, std::move(text)}; }
  bool operator==(const CommandOutcome&) const = default;
};

}  // namespace tapro::shell
