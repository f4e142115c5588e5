/*
 * Decides whether a key and a value may be stored as a setting. check_setting goes from the
 * general to the particular: the shape of the key, one reserved name, the length of the value,
 * then the allowed values of a few known keys. The first broken rule throws, and other well-formed
 * keys take any text within the limit.
 */
#include "settings/setting_rules.h"

#include <nlohmann/json.hpp>
#include <set>

#include "api/api_error.h"
#include "api/json_body.h"
#include "payments/payment_methods.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxKeyLength = 64;
constexpr std::size_t kMaxValueLength = 2000;

bool is_valid_key(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyLength ||
      !std::isalpha(static_cast<unsigned char>(key[0])))
    return false;
  for (const char c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

void require_one_of(const std::string& key, const std::string& value,
                    const std::set<std::string>& allowed, const std::string& listed) {
  if (!allowed.contains(value)) {
    throw bad_request("The value of setting " + key + " must be " + listed);
  }
}

void check_payment_methods(const std::string& value) {
  // With exceptions turned off, text that is not JSON gives a discarded value, which is no array
  // and so is refused below.
  const auto list = nlohmann::json::parse(value, nullptr, false);
  bool valid = list.is_array();
  // An empty list passes, since no entry turns valid to false.
  for (const auto& entry : valid ? list : nlohmann::json::array()) {
    valid = valid && entry.is_string() && is_payment_method(entry.get<std::string>());
  }
  if (!valid) {
    throw bad_request(
        "The value of setting paymentMethods must be a JSON list of \"cash\", \"card\" and "
        "\"airtel_money\"");
  }
}

}  // namespace

void check_setting(const std::string& key, const std::string& value) {
  if (!is_valid_key(key)) {
    throw bad_request("Setting key must be 1 to 64 letters, digits or '_', starting with a letter");
  }
  // GET /settings adds this key itself, so a stored row of that name would show up there twice.
  if (key == kSupervisorPasswordSetKey) {
    throw bad_request("Setting " + key + " is not stored; set supervisorPassword instead");
  }
  if (character_count(value) > kMaxValueLength) {
    throw bad_request("Field value is longer than " + std::to_string(kMaxValueLength) +
                      " characters");
  }
  if (key == "supervisorPasswordRequired") {
    require_one_of(key, value, {"true", "false"}, "\"true\" or \"false\"");
  } else if (key == "tab_add_permission") {
    require_one_of(key, value, {"anyone", "owner_only"}, "\"anyone\" or \"owner_only\"");
  } else if (key == "paymentMethods") {
    check_payment_methods(value);
  }
}

}  // namespace tapro
