// Command-line flags of the form --name VALUE or --name=VALUE, each with an
// optional environment variable that stands in when the flag is not given.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

namespace tapro {

struct FlagSpec {
  std::string name;           // without the leading dashes
  std::string environment;    // variable read when the flag is absent; empty for none
  std::string default_value;  // used when neither is given
  std::string help;
  bool repeatable = false;  // may be given several times; the variable holds a comma list
  bool is_switch = false;   // takes no value; its variable holds 1 or 0
};

class Flags {
 public:
  // Throws std::invalid_argument naming the flag for unknown flags and
  // missing values.
  static Flags parse(std::span<const FlagSpec> specs, int argc, const char* const* argv);

  // The last value given (or the environment's, or the default).
  const std::string& value(const std::string& name) const;
  // Every value given for a repeatable flag.
  const std::vector<std::string>& values(const std::string& name) const;
  bool is_set(const std::string& name) const;

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

// The --help text: a usage line, the summary, then one line a flag.
std::string usage_text(std::string_view program, std::string_view summary,
                       std::span<const FlagSpec> specs);

}  // namespace tapro
