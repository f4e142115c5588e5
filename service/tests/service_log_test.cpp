// What the tapro-service program logs: a line per request, with its time,
// status, duration and the caller's business, and never a token or a query.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "program_under_test.h"
#include "support/temporary_folder.h"

namespace tapro {
namespace {

using testing::ProgramUnderTest;
using testing::TemporaryFolder;

std::vector<std::string> lines_with(const std::string& log, const std::string& text) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

TEST(ServiceProgramLog, ASaleLeavesOneLineWithoutTokenOrQuery) {
  TemporaryFolder folder;
  ProgramUnderTest service({.database = folder.path() / "tapro.db"});
  ASSERT_EQ(service.sell("/orders?note=secret-value").result(), http::status::created);
  const std::string log = service.stop();

  const auto sales = lines_with(log, "POST /orders");
  ASSERT_EQ(sales.size(), 1u) << log;
  const std::regex kLine(
      R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z POST /orders 201 [0-9.]+ms business=(\S+)$)");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(sales[0], parts, kLine)) << sales[0];
  EXPECT_EQ(parts[1], service.business_id());
  EXPECT_EQ(log.find(service.token()), std::string::npos);
  EXPECT_EQ(log.find("secret-value"), std::string::npos);
  EXPECT_EQ(lines_with(log, "POST /auth/login 200").size(), 1u) << log;
  EXPECT_EQ(lines_with(log, "POST /drinks 201").size(), 1u) << log;
}

TEST(ServiceProgramLog, NoRequestLogLeavesTheRequestsOut) {
  TemporaryFolder folder;
  ProgramUnderTest service(
      {.database = folder.path() / "tapro.db", .extra_flags = {"--no-request-log"}});
  ASSERT_EQ(service.sell().result(), http::status::created);
  EXPECT_EQ(lines_with(service.stop(), "/orders").size(), 0u);
}

}  // namespace
}  // namespace tapro
