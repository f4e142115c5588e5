/*
 * Turns the command line into a list of values for each declared flag, and builds the --help text.
 * Flags::parse first gathers what the command line gives, then walks the specs and fills each flag
 * from there, else from its environment variable, else from its default. Every declared flag
 * therefore has an entry, if only an empty one, and the getters treat a name without an entry as a
 * programming error.
 */
#include "cli/flags.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tapro {
namespace {

// Empty parts are dropped and spaces kept: "a,,b," gives "a" and "b", and "," gives nothing.
std::vector<std::string> split_commas(std::string_view text) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto part = text.substr(0, comma);
    if (!part.empty()) parts.emplace_back(part);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return parts;
}

// The reference points into the caller's specs, so it is good only as long as they are.
const FlagSpec& find_spec(std::span<const FlagSpec> specs, std::string_view name) {
  const auto found = std::find_if(specs.begin(), specs.end(),
                                  [&](const FlagSpec& spec) { return spec.name == name; });
  if (found == specs.end()) {
    throw std::invalid_argument("unknown option --" + std::string(name) + "; see --help");
  }
  return *found;
}

// A switch's variable says yes or no; any other text is refused rather
// than read as yes, so "0" never turns a switch on.
std::vector<std::string> switch_from_environment(const FlagSpec& spec, std::string_view value) {
  for (std::string_view yes : {"1", "true", "on", "yes"}) {
    if (value == yes) return {"true"};
  }
  for (std::string_view no : {"0", "false", "off", "no"}) {
    if (value == no) return {};
  }
  throw std::invalid_argument(spec.environment + " must be 1 or 0 (for --" + spec.name +
                              "), not \"" + std::string(value) + "\"");
}

}  // namespace

Flags Flags::parse(std::span<const FlagSpec> specs, int argc, const char* const* argv) {
  std::map<std::string, std::vector<std::string>, std::less<>> given;
  for (int index = 1; index < argc; ++index) {
    std::string_view argument = argv[index];
    if (!argument.starts_with("--")) {
      throw std::invalid_argument("unexpected argument \"" + std::string(argument) +
                                  "\"; see --help");
    }
    argument.remove_prefix(2);
    const auto equals = argument.find('=');
    // Without an '=', equals is npos and substr takes the whole argument as the name.
    const FlagSpec& spec = find_spec(specs, argument.substr(0, equals));

    std::string value;
    if (spec.is_switch) {
      if (equals != std::string_view::npos) {
        throw std::invalid_argument("option --" + spec.name + " takes no value");
      }
      value = "true";
    } else if (equals != std::string_view::npos) {
      // Only the first '=' splits, so --name=a=b gives "a=b", and --name= gives an empty value,
      // which still counts as given.
      value = std::string(argument.substr(equals + 1));
    } else if (index + 1 < argc) {
      // The next argument is taken whatever it looks like, even with leading dashes; the increment
      // keeps the loop from reading it again as a flag.
      value = argv[++index];
    } else {
      throw std::invalid_argument("option --" + spec.name + " needs a value");
    }
    auto& list = given[spec.name];
    // A flag that is not repeatable keeps only its last value; a repeatable one gathers them in
    // the order given.
    if (!spec.repeatable) list.clear();
    list.push_back(std::move(value));
  }

  Flags flags;
  for (const FlagSpec& spec : specs) {
    // This creates the entry even when no source fills it, which lets values() tell an unset flag
    // from an undeclared one.
    auto& list = flags.values_[spec.name];
    // The sources are never merged: one --name on the command line replaces the whole comma list
    // of the variable. A variable set to an empty string counts as unset.
    if (auto found = given.find(spec.name); found != given.end()) {
      list = std::move(found->second);
    } else if (const char* env =
                   spec.environment.empty() ? nullptr : std::getenv(spec.environment.c_str());
               env != nullptr && *env != '\0') {
      list = spec.is_switch    ? switch_from_environment(spec, env)
             : spec.repeatable ? split_commas(env)
                               : std::vector<std::string>{env};
    } else if (!spec.default_value.empty()) {
      list = spec.repeatable ? split_commas(spec.default_value)
                             : std::vector<std::string>{spec.default_value};
    }
  }
  return flags;
}

const std::string& Flags::value(const std::string& name) const {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string empty;
  const auto& list = values(name);
  return list.empty() ? empty : list.back();
}

const std::vector<std::string>& Flags::values(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) throw std::logic_error("flag --" + name + " was never declared");
  return found->second;
}

// A value from the environment or the default counts too, not just one from the command line.
bool Flags::is_set(const std::string& name) const { return !values(name).empty(); }

std::string usage_text(std::string_view program, std::string_view summary,
                       std::span<const FlagSpec> specs) {
  std::ostringstream text;
  text << "Usage: " << program << " [options]\n" << summary << "\n\nOptions:\n";
  for (const FlagSpec& spec : specs) {
    std::string left = "  --" + spec.name + (spec.is_switch ? "" : " VALUE");
    // Pads the left part to 28 columns: "  --port VALUE" has 14 characters and gets 14 spaces. A
    // part of 28 or more gets a single space.
    text << left << std::string(left.size() < 28 ? 28 - left.size() : 1, ' ') << spec.help;
    if (!spec.default_value.empty()) text << " (default: " << spec.default_value << ")";
    if (!spec.environment.empty()) text << " [env " << spec.environment << "]";
    text << '\n';
  }
  return text.str();
}

}  // namespace tapro
