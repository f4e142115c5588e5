// A record's JSON from its row, described once as a table of fields, so the
// same description gives a single record as a JSON value and a whole list
// written straight into the answer's text: a list of thousands of rows then
// never becomes a tree of JSON values to build, print and free.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "http/message.h"
#include "store/database.h"

namespace tapro {

enum class FieldKind {
  text,           // always text
  nullable_text,  // text or null
  integer,
  money,  // integer hundredths, written in major units (1250 -> 12.5)
};

struct RowField {
  std::string_view key;
  std::size_t column;
  FieldKind kind;
};

using RowFields = std::span<const RowField>;

nlohmann::json row_json(const Row& row, RowFields fields);

// 200 with the JSON list of `rows`, each as `fields` describe.
Response row_list_response(const Rows& rows, RowFields fields);

}  // namespace tapro
