// New record ids: unique, accepted wherever an id is, and in the order they
// were made, so that an index keyed by id takes new rows at its end.
#include "api/ids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace tapro {
namespace {

TEST(NewIds, AreUniqueValidIdsThatSortInTheOrderTheyWereMade) {
  std::set<std::string> made;
  for (int n = 0; n < 10'000; ++n) {
    const std::string id = new_uuid();
    ASSERT_TRUE(is_valid_id(id)) << id;
    ASSERT_EQ(id.size(), 36u) << id;
    ASSERT_TRUE(made.insert(id).second) << "made twice: " << id;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::string later = new_uuid();
  EXPECT_LT(*made.rbegin(), later) << "an id made later sorts after every earlier one";
}

}  // namespace
}  // namespace tapro
