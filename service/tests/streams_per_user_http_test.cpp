// One account's live streams are capped, however often it signs in, so a
// colleague of the same business still gets a stream.
#include <gtest/gtest.h>

#include "support/event_stream.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using std::chrono::milliseconds;
using testing::Account;
using testing::EventStream;
using testing::TestService;

bool ends_soon(EventStream& stream) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!stream.ended() && std::chrono::steady_clock::now() < deadline) {
    stream.next_frame(milliseconds(100));
  }
  return stream.ended();
}

TEST(StreamsPerUser, OneAccountSigningInAgainAndAgainKeepsTenAndAColleagueStillGetsOne) {
  // Room in the business for twelve; the account's cap is ten.
  TestService service({}, {.per_sign_in = 5, .per_business = 12});
  const Account owner = service.add_business("Busy Bar");
  const Account bartender = service.add_user(owner.business_id, "bartender");
  std::vector<std::unique_ptr<EventStream>> streams;
  for (int sign_in = 0; sign_in < 3; ++sign_in) {
    const std::string token = service.sign_in(bartender.username, bartender.password);
    for (int stream = 0; stream < 5; ++stream) {
      streams.push_back(std::make_unique<EventStream>(service.port(), token));
      ASSERT_EQ(streams.back()->status(), http::status::ok) << streams.size();
      ASSERT_EQ(streams.back()->next_frame(milliseconds(2000)), ": connected");
    }
  }
  for (std::size_t oldest = 0; oldest < 5; ++oldest) {
    EXPECT_TRUE(ends_soon(*streams[oldest])) << "stream " << oldest << " was among the oldest";
  }
  EXPECT_FALSE(streams.back()->ended());

  EventStream colleague(service.port(), owner.token);
  EXPECT_EQ(colleague.status(), http::status::ok);
}

// A stream that takes the place of one of its account's own needs no room:
// a till reopening its stream in a full business is not refused.
TEST(StreamsPerUser, AnAccountAtItsCapReplacesItsOldestEvenWhenTheBusinessIsFull) {
  TestService service({}, {.per_sign_in = 5, .per_business = 10});
  const Account owner = service.add_business("Full Bar");
  const Account bartender = service.add_user(owner.business_id, "bartender");
  std::vector<std::unique_ptr<EventStream>> streams;
  for (int sign_in = 0; sign_in < 3; ++sign_in) {
    const std::string token = service.sign_in(bartender.username, bartender.password);
    for (int stream = 0; stream < (sign_in < 2 ? 5 : 1); ++stream) {
      streams.push_back(std::make_unique<EventStream>(service.port(), token));
      ASSERT_EQ(streams.back()->status(), http::status::ok) << streams.size();
      ASSERT_EQ(streams.back()->next_frame(milliseconds(2000)), ": connected");
    }
  }
  EXPECT_TRUE(ends_soon(*streams.front()));
  EXPECT_FALSE(streams.back()->ended());

  EventStream colleague(service.port(), owner.token);
  EXPECT_EQ(colleague.status(), http::status::too_many_requests);
}

}  // namespace
}  // namespace tapro
