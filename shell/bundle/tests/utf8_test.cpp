/*
 * Runs is_valid_utf8 and repair_utf8 over one table, so both are held to the same view of which
 * bytes are well formed.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace tapro {
namespace {

struct Case {
  std::string bytes;
  bool valid;
  // Equal to bytes when they are valid. Otherwise each broken piece becomes one U+FFFD: a
  // cut-short C3 gives one, but 80 cannot follow E0, so E0 80 AF gives three.
  std::string repaired;
};

TEST(Utf8, ValidatesAndRepairsLikeABrowser) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::vector<Case> cases{
      {"", true, ""},
      {"plain", true, "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xBA", true,
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xBA"},
      {"\xFF", false, fffd},
      {"a\xC3", false, "a" + fffd},                            // cut short
      {"\xC0\xAF", false, fffd + fffd},                        // overlong '/'
      {"\xE0\x80\xAF", false, fffd + fffd + fffd},             // overlong
      {"\xED\xA0\x80", false, fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},  // past U+10FFFF
      {"\x80x", false, fffd + "x"},                            // lone continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(repair_utf8(c.bytes), c.repaired) << c.bytes;
  }
}

}  // namespace
}  // namespace tapro
