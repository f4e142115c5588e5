// Reading ISO times back: the service's own form and its shorter relatives
// round-trip; anything else, impossible dates and years outside 2000 to 2100
// included, reads as nothing.
#include <gtest/gtest.h>

#include "api/clock.h"

namespace tapro {
namespace {

TEST(IsoTime, ReadsTheServicesFormAndItsShorterForms) {
  const std::vector<std::pair<std::string, std::string>> readable{
      {"2026-01-31T14:05:09.123Z", "2026-01-31T14:05:09.123Z"},
      {"2026-01-31T14:05:09Z", "2026-01-31T14:05:09.000Z"},
      {"2026-01-31 14:05:09", "2026-01-31T14:05:09.000Z"},
      {"2024-02-29T23:59:59.5Z", "2024-02-29T23:59:59.500Z"},
      {"2026-01-31T14:05:09.123456Z", "2026-01-31T14:05:09.123Z"},
      {"2000-01-01T00:00:00Z", "2000-01-01T00:00:00.000Z"},
      {"2100-12-31T23:59:59.999Z", "2100-12-31T23:59:59.999Z"},
  };
  for (const auto& [text, stored] : readable) {
    const auto time = parse_iso_time(text);
    ASSERT_TRUE(time) << text;
    EXPECT_EQ(iso_time(*time), stored);
  }
}

TEST(IsoTime, RefusesTextThatIsNoTime) {
  for (const char* text :
       {"", "yesterday", "2026-01-31", "2026-02-30T10:00:00Z", "2025-02-29T10:00:00Z",
        "2026-13-01T10:00:00Z", "2026-01-31T24:00:00Z", "2026-01-31T14:05:09.Z",
        "2026-01-31T14:05:09+02:00", "2026-01-3lT14:05:09Z", "-026-01-31T14:05:09Z",
        // Outside the years the service takes; past 2262 a TimePoint overflows.
        "1999-12-31T23:59:59Z", "2101-01-01T00:00:00Z", "2426-01-31T14:00:00Z",
        "9999-12-31T23:59:59Z", "0000-01-01T00:00:00Z"}) {
    EXPECT_FALSE(parse_iso_time(text)) << text;
  }
}

}  // namespace
}  // namespace tapro
