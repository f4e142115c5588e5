// A list written straight from rows reads back as the same JSON as its rows
// made one by one, for the values that are easy to get wrong.
#include "api/row_json.h"

#include <gtest/gtest.h>

namespace tapro {
namespace {

constexpr RowField kFields[]{
    {"name", 0, FieldKind::text},
    {"note", 1, FieldKind::nullable_text},
    {"count", 2, FieldKind::integer},
    {"price", 3, FieldKind::money},
};

Row row_of(std::string name, Value note, std::int64_t count, std::int64_t price_cents) {
  return Row({std::move(name), std::move(note), count, price_cents});
}

TEST(RowJson, AWrittenListReadsBackAsItsRowsOneByOne) {
  const Rows rows{
      row_of("Lager", nullptr, 0, 250),
      row_of("\"Quoted\" \\ back\\slash", std::string("line\nbreak\ttab\r"), -3, 7),
      row_of(std::string("bell\x07 nul-free \x1f end"), std::string(""), 1'000'000'000, 1234),
      row_of("Piña colada 🍹 ñandú", std::string("€ and ü"), 42, 100000),
      row_of("", nullptr, -1, -1050),
  };
  const Response answer = row_list_response(rows, kFields);
  EXPECT_EQ(answer.result(), http::status::ok);
  EXPECT_EQ(answer[http::field::content_type], "application/json");
  nlohmann::json expected = nlohmann::json::array();
  for (const Row& row : rows) expected.push_back(row_json(row, kFields));
  EXPECT_EQ(nlohmann::json::parse(answer.body()), expected);
  EXPECT_EQ(expected[1]["price"], 0.07);
  EXPECT_EQ(expected[0]["price"], 2.5);
  EXPECT_TRUE(expected[0]["note"].is_null());
  EXPECT_EQ(row_list_response({}, kFields).body(), "[]");
}

}  // namespace
}  // namespace tapro
