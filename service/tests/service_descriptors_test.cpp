// The tapro-service program started from a shell whose soft descriptor
// limit is 1,024: it raises the limit, so idle connections by the thousand
// leave room for the tills.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "program_under_test.h"
#include "support/temporary_folder.h"

namespace tapro {
namespace {

using testing::ProgramUnderTest;
using testing::TemporaryFolder;

constexpr int kIdleConnections = 2000;
// Fewer from each address than the cap per address, as from a bar's many devices.
constexpr int kPerAddress = 200;

TEST(ServiceProgramDescriptors, TwoThousandIdleConnectionsLeaveATillRoomToSignInAndSell) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max < 2 * kIdleConnections + 200) {
    GTEST_SKIP() << "the hard descriptor limit " << limit.rlim_max << " is too low";
  }
  // This test holds the other end of every connection.
  limit.rlim_cur = limit.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);

  TemporaryFolder folder;
  ProgramUnderTest service(
      {.database = folder.path() / "tapro.db",
       .wrapper = {"/usr/bin/prlimit", "--nofile=1024:" + std::to_string(limit.rlim_max)},
       .extra_flags = {"--no-request-log"}});
  EXPECT_NE(service.start_line().find("descriptors: " + std::to_string(limit.rlim_max)),
            std::string::npos)
      << service.start_line();

  asio::io_context io;
  std::vector<std::unique_ptr<tcp::socket>> idle;
  for (int index = 0; index < kIdleConnections; ++index) {
    auto socket = std::make_unique<tcp::socket>(io, tcp::v4());
    const auto from =
        asio::ip::make_address_v4("127.0.1." + std::to_string(1 + index / kPerAddress));
    socket->bind({from, 0});
    socket->connect({asio::ip::make_address("127.0.0.1"), service.port()});
    idle.push_back(std::move(socket));
  }
  const Response signed_in = service.sign_in();
  EXPECT_EQ(signed_in.result(), http::status::ok) << signed_in.body();
  const Response sale = service.sell();
  EXPECT_EQ(sale.result(), http::status::created) << sale.body();
  service.stop();
}

}  // namespace
}  // namespace tapro
