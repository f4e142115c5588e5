/*
 * Checks a request body in stages and hands out its fields as typed values. parse_body_json bounds
 * the nesting before parsing, JsonBody::of turns a failed parse or a non-object into a 400, and
 * the readers then look fields up through present, which treats null as absent. Required readers
 * mostly wrap the optional ones and add the refusal for a missing field, so type and range rules
 * live in one place.
 */
#include "api/json_body.h"

#include <algorithm>
#include <cmath>

#include "api/api_error.h"

namespace tapro {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Counts brackets outside strings without parsing, so that the parser and
// everything after it only ever see bounded nesting. On text that is not
// JSON the count may be off; the parser refuses such text anyway.
bool nested_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string.
        ++at;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64 the 64th open bracket passes and the 65th returns at once, without
      // scanning the rest.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned count
      // round to a huge depth.
      --depth;
    }
  }
  return false;
}

ApiError wrong_type(const std::string& field, const char* expected) {
  return bad_request("Field " + field + " must be " + expected);
}

}  // namespace

std::size_t character_count(const std::string& text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are not counted, so the two bytes C3 A9 (é)
  // count as one character.
  for (const unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

nlohmann::json parse_body_json(std::string_view text) {
  if (nested_deeper_than(text, kMaxBodyDepth)) {
    throw bad_request("The request body is nested more than " + std::to_string(kMaxBodyDepth) +
                      " levels deep");
  }
  // The last argument turns parse exceptions off: bad text comes back as a discarded value, which
  // JsonBody::of refuses.
  return nlohmann::json::parse(text, nullptr, false);
}

JsonBody JsonBody::of(const nlohmann::json& parsed) {
  if (parsed.is_discarded()) throw bad_request("The request body is not valid JSON");
  if (!parsed.is_object()) throw bad_request("The request body must be a JSON object");
  return JsonBody(parsed);
}

// The pointer leads into object_, so it holds only while this body lives.
const nlohmann::json* JsonBody::present(const std::string& field) const {
  const auto found = object_.find(field);
  if (found == object_.end() || found->is_null()) return nullptr;
  return &*found;
}

bool JsonBody::has(const std::string& field) const { return present(field) != nullptr; }

std::optional<std::string> JsonBody::optional_text(const std::string& field,
                                                   std::size_t max_length) const {
  const nlohmann::json* value = present(field);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw wrong_type(field, "text");
  std::string text = value->get<std::string>();
  if (text.find('\0') != std::string::npos) {
    throw bad_request("Field " + field + " must not contain the NUL character");
  }
  if (character_count(text) > max_length) {
    throw bad_request("Field " + field + " is longer than " + std::to_string(max_length) +
                      " characters");
  }
  return text;
}

std::string JsonBody::required_text(const std::string& field, std::size_t max_length,
                                    bool trim) const {
  // The length is checked here, before trimming, so surrounding blanks count towards max_length.
  // Emptiness is checked after trimming, so text of blanks alone is refused.
  auto text = optional_text(field, max_length);
  if (!text) throw bad_request("Field " + field + " is required");
  if (trim) text = trimmed(*text);
  if (text->empty()) throw bad_request("Field " + field + " must not be empty");
  return *text;
}

std::optional<std::int64_t> JsonBody::optional_integer(const std::string& field, std::int64_t min,
                                                       std::int64_t max) const {
  const nlohmann::json* value = present(field);
  if (!value) return std::nullopt;
  // A number written with a fraction part passes when that part is zero: 3.0 is taken as 3, while
  // 3.5 is refused.
  if (!value->is_number_integer() &&
      !(value->is_number_float() && std::trunc(value->get<double>()) == value->get<double>())) {
    throw wrong_type(field, "a whole number");
  }
  // Compared as a double because JSON integers may be unsigned: 18446744073709551615 stays large
  // and fails the maximum, where a cast to int64 would make it -1.
  const double number = value->get<double>();
  if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
    throw bad_request("Field " + field + " must be between " + std::to_string(min) + " and " +
                      std::to_string(max));
  }
  return static_cast<std::int64_t>(number);
}

std::int64_t JsonBody::required_integer(const std::string& field, std::int64_t min,
                                        std::int64_t max) const {
  auto number = optional_integer(field, min, max);
  if (!number) throw bad_request("Field " + field + " is required");
  return *number;
}

std::int64_t JsonBody::required_cents(const std::string& field) const {
  return required_hundredths(field, kMaxMoney);
}

std::optional<std::int64_t> JsonBody::optional_cents(const std::string& field) const {
  return optional_hundredths(field, kMaxMoney);
}

std::int64_t JsonBody::required_hundredths(const std::string& field, std::int64_t max_units) const {
  auto hundredths = optional_hundredths(field, max_units);
  if (!hundredths) throw bad_request("Field " + field + " is required");
  return *hundredths;
}

// max_units counts whole units, not hundredths: a limit of 10 lets the result reach 1000.
std::optional<std::int64_t> JsonBody::optional_hundredths(const std::string& field,
                                                          std::int64_t max_units) const {
  const nlohmann::json* value = present(field);
  if (!value) return std::nullopt;
  if (!value->is_number()) throw wrong_type(field, "a number");
  const double amount = value->get<double>();
  // NaN compares false with both bounds, so it needs the isfinite test.
  if (!std::isfinite(amount) || amount < 0 || amount > static_cast<double>(max_units)) {
    throw bad_request("Field " + field + " must be a number from 0 to " +
                      std::to_string(max_units));
  }
  // Rounds instead of cutting, since few decimals are exact in binary: 0.29 * 100 comes out just
  // under 29, and a plain cast would store 28. Digits past the second are rounded away: 12.344
  // gives 1234.
  return std::llround(amount * 100);
}

std::optional<bool> JsonBody::optional_bool(const std::string& field) const {
  const nlohmann::json* value = present(field);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) throw wrong_type(field, "true or false");
  return value->get<bool>();
}

JsonBody JsonBody::required_object(const std::string& field) const {
  const nlohmann::json* value = present(field);
  if (!value) throw bad_request("Field " + field + " is required");
  if (!value->is_object()) throw wrong_type(field, "an object");
  // The constructor takes its object by value, so the nested body is a copy and may outlive this
  // one.
  return JsonBody(*value);
}

std::vector<JsonBody> JsonBody::required_object_list(const std::string& field,
                                                     std::size_t max_count) const {
  const nlohmann::json* value = present(field);
  if (!value) throw bad_request("Field " + field + " is required");
  const auto objects = [](const nlohmann::json& list) {
    return std::all_of(list.begin(), list.end(), [](const auto& item) { return item.is_object(); });
  };
  // The order matters: the type comes first, and the size limit before the walk over the items.
  // The empty list needs its own test because all_of is true for it.
  if (!value->is_array() || value->empty() || value->size() > max_count || !objects(*value)) {
    throw bad_request("Field " + field + " must be a list of 1 to " + std::to_string(max_count) +
                      " objects");
  }
  std::vector<JsonBody> list;
  list.reserve(value->size());
  for (const auto& item : *value) list.push_back(JsonBody(item));
  return list;
}

}  // namespace tapro
