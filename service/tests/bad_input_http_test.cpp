// Bad input anywhere answers a 4xx whose message names the problem, never a
// 500, and writes nothing.
#include <gtest/gtest.h>

#include "support/test_service.h"

namespace tapro {
namespace {

using testing::json_of;
using testing::message_of;
using testing::TestService;

// Sends a table of malformed requests to one service, as the administrator of a new business, and
// checks the status and a telling part of the message for each. The rows cover broken JSON,
// missing, mistyped, empty, overlong and reserved field values, an oversized body and bad query
// values. The service is shared by all rows, and the lists of bars, users and activity are read
// once after the last row, so a single write by any refused request shows up there.
struct BadInput {
  http::verb method;
  std::string target;
  std::string body;  // sent as it is
  http::status status;
  std::string message_part;
};

TEST(BadInput, IsRefusedWithAMessageAndChangesNothing) {
  // A limit of 64 KiB is set here so that the row with 70 KiB of spaces is over it and must answer
  // payload_too_large rather than a JSON error.
  TestService service(ServerLimits{.body_bytes = 64 * 1024});
  const auto admin = service.add_business("Blue Lagoon");
  // One character more than the 100 that the message names, to test the limit at its edge.
  const std::string long_name(101, 'n');
  const std::vector<BadInput> cases{
      {http::verb::post, "/bars", "{", http::status::bad_request, "not valid JSON"},
      {http::verb::post, "/bars", "[1,2]", http::status::bad_request, "JSON object"},
      {http::verb::post, "/bars", "{}", http::status::bad_request, "Field name is required"},
      {http::verb::post, "/bars", R"({"name": 7})", http::status::bad_request,
       "Field name must be text"},
      {http::verb::post, "/bars", R"({"name": "   "})", http::status::bad_request,
       "Field name must not be empty"},
      {http::verb::post, "/bars", R"({"name": ")" + long_name + "\"}", http::status::bad_request,
       "Field name is longer than 100"},
      {http::verb::post, "/bars", R"({"name": "A", "location": false})", http::status::bad_request,
       "Field location must be text"},
      {http::verb::post, "/bars", R"({"name": "Bar\u0000One"})", http::status::bad_request,
       "Field name must not contain the NUL character"},
      {http::verb::post, "/bars", R"({"name": "A", "id": "main"})", http::status::bad_request,
       "reserved bar id"},
      {http::verb::post, "/bars", R"({"name": "A", "id": "default_bar"})",
       http::status::bad_request, "reserved bar id"},
      {http::verb::post, "/bars", R"({"name": "A", "id": "a b"})", http::status::bad_request,
       "Field id"},
      {http::verb::post, "/users", R"({"name": "A", "username": "b", "password": "c"})",
       http::status::bad_request, "Field role is required"},
      {http::verb::post, "/users",
       R"({"name": "A", "username": "b", "password": "c", "role": "owner"})",
       http::status::bad_request, "Field role must be one of"},
      {http::verb::post, "/users",
       R"({"name": "A", "username": "b", "password": "", "role": "server"})",
       http::status::bad_request, "Field password must not be empty"},
      {http::verb::post, "/users",
       R"({"name": "A", "username": ["b"], "password": "c", "role": "server"})",
       http::status::bad_request, "Field username must be text"},
      {http::verb::post, "/audit-logs", R"({"action": "A", "details": 3})",
       http::status::bad_request, "Field details must be text"},
      {http::verb::post, "/audit-logs", R"({"entity_type": "user"})", http::status::bad_request,
       "Field action is required"},
      {http::verb::post, "/audit-logs", R"({"action": "A", "bar_id": 12})",
       http::status::bad_request, "Field bar_id must be text"},
      {http::verb::put, "/settings/currency", R"({"value": null})", http::status::bad_request,
       "Field value is required"},
      {http::verb::post, "/auth/login", R"({"username": "a"})", http::status::bad_request,
       "Field password is required"},
      {http::verb::post, "/auth/refresh", "null", http::status::bad_request, "JSON object"},
      {http::verb::post, "/bars", std::string(70 * 1024, ' '), http::status::payload_too_large,
       "larger than"},
      {http::verb::get, "/audit-logs?bar_id=%zz", "", http::status::bad_request, "bar_id"},
      {http::verb::get, "/tabs?bar_id=a%00b", "", http::status::bad_request, "NUL"},
  };
  for (const auto& input : cases) {
    // Sent through send_request with the body as plain text, since rows such as a lone "{" could
    // not be built as a JSON value.
    const Response response = testing::send_request(
        service.port(), input.method, input.target,
        {{"Authorization", "Bearer " + admin.token}, {"Content-Type", "application/json"}},
        input.body);
    // The body is cut to 60 characters so that a failure on the 70 KiB row stays readable.
    EXPECT_EQ(response.result(), input.status) << input.target << " " << input.body.substr(0, 60);
    EXPECT_NE(message_of(response).find(input.message_part), std::string::npos)
        << input.target << ": " << message_of(response);
  }
  EXPECT_EQ(json_of(service.call(http::verb::get, "/bars", admin.token)).size(), 0u);
  // The one user is the administrator made with the business; a second would mean that one of the
  // refused /users rows was stored.
  EXPECT_EQ(json_of(service.call(http::verb::get, "/users", admin.token)).size(), 1u);
  EXPECT_EQ(json_of(service.call(http::verb::get, "/audit-logs", admin.token)).size(), 0u);
}

}  // namespace
}  // namespace tapro
