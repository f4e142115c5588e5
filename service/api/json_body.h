// Reading request bodies: the body must be one JSON object, and each field is
// read with its type and size checked. Every refusal is a 400 whose message
// names the field and says what is expected.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapro {

// How deep a body's arrays and objects may nest. A till's bodies nest a few
// levels (a list of objects in an object); whatever walks a parsed body (hashing,
// copying, writing it out) recurses once per level, so the bound keeps a
// hostile body from exhausting the stack.
constexpr std::size_t kMaxBodyDepth = 64;

// `text` parsed as JSON, or a discarded value when it is not JSON. Throws a
// 400 naming the limit when it nests deeper than kMaxBodyDepth.
nlohmann::json parse_body_json(std::string_view text);

class JsonBody {
 public:
  // The body parse_body_json gave; a 400 unless it is one JSON object.
  static JsonBody of(const nlohmann::json& parsed);

  bool has(const std::string& field) const;
  // Text of 1..max_length characters (after trimming when `trim` is set).
  std::string required_text(const std::string& field, std::size_t max_length,
                            bool trim = true) const;
  // Absent or null gives nothing; otherwise as required_text but may be empty.
  std::optional<std::string> optional_text(const std::string& field, std::size_t max_length) const;
  std::int64_t required_integer(const std::string& field, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optional_integer(const std::string& field, std::int64_t min,
                                               std::int64_t max) const;
  // A money amount in major units, kept as exact hundredths, at most
  // kMaxMoney: far above any bar's bill, and low enough that no sum of a
  // business's lines or payments can pass what 64 bits hold.
  static constexpr std::int64_t kMaxMoney = 1'000'000'000;
  std::int64_t required_cents(const std::string& field) const;
  // Absent or null gives nothing; otherwise as required_cents.
  std::optional<std::int64_t> optional_cents(const std::string& field) const;
  // A quantity to hundredths (the store room's), 0..max_units, exactly.
  std::int64_t required_hundredths(const std::string& field, std::int64_t max_units) const;
  std::optional<std::int64_t> optional_hundredths(const std::string& field,
                                                  std::int64_t max_units) const;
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
