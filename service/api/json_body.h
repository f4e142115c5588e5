// Reading request bodies: the body must be one JSON object, and each field is
// read with its type and size checked. Every refusal is a 400 whose message
// names the field and says what is expected.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "http/message.h"

namespace tapro {

class JsonBody {
 public:
  static JsonBody parse(const Request& request);

  bool has(const std::string& field) const;
  // Text of 1..max_length characters (after trimming when `trim` is set).
  std::string required_text(const std::string& field, std::size_t max_length,
                            bool trim = true) const;
  // Absent or null gives nothing; otherwise as required_text but may be empty.
  std::optional<std::string> optional_text(const std::string& field, std::size_t max_length) const;
  std::int64_t required_integer(const std::string& field, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optional_integer(const std::string& field, std::int64_t min,
                                               std::int64_t max) const;
  // A money amount in major units, kept as exact hundredths.
  std::int64_t required_cents(const std::string& field) const;
  // Absent or null gives nothing; otherwise as required_cents.
  std::optional<std::int64_t> optional_cents(const std::string& field) const;
  std::optional<bool> optional_bool(const std::string& field) const;
  // A nested JSON object, read with the same field readers.
  JsonBody required_object(const std::string& field) const;
  // A list of 1..max_count JSON objects, each read with the same readers.
  std::vector<JsonBody> required_object_list(const std::string& field, std::size_t max_count) const;

 private:
  explicit JsonBody(nlohmann::json object) : object_(std::move(object)) {}
  const nlohmann::json* present(const std::string& field) const;

  nlohmann::json object_;
};

// The number of characters (code points) of UTF-8 text.
std::size_t character_count(const std::string& text);

}  // namespace tapro
