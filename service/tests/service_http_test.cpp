#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Headers;
using testing::send_raw;
using testing::send_request;

constexpr std::string_view kPageOrigin = "http://localhost:8080";

class ServiceHttp : public ::testing::Test {
 protected:
  ServiceHttp() : service_(ServerLimits{.header_bytes = 4096, .body_bytes = 1024}) {}

  unsigned short port() const { return service_.port(); }

  testing::TestService service_;
};

nlohmann::json json_body(const Response& response) {
  EXPECT_EQ(response[http::field::content_type], "application/json");
  return nlohmann::json::parse(response.body());
}

TEST_F(ServiceHttp, HealthAnswersAtTheRootAndUnderApi) {
  for (const char* target : {"/health", "/api/health", "/health?probe=1"}) {
    const Response response = send_request(port(), http::verb::get, target);
    EXPECT_EQ(response.result(), http::status::ok) << target;
    EXPECT_EQ(json_body(response), nlohmann::json({{"status", "ok"}})) << target;
  }
}

TEST_F(ServiceHttp, UnknownPathsAndMethodsAnswerJsonErrors) {
  const std::vector<std::tuple<http::verb, std::string, http::status>> cases{
      {http::verb::get, "/nothing", http::status::not_found},
      {http::verb::get, "/api", http::status::not_found},
      {http::verb::get, "/apihealth", http::status::not_found},
      {http::verb::get, "/health/extra", http::status::not_found},
      {http::verb::post, "/health", http::status::method_not_allowed},
      {http::verb::delete_, "/api/health", http::status::method_not_allowed},
  };
  for (const auto& [method, target, status] : cases) {
    const Response response = send_request(port(), method, target);
    EXPECT_EQ(response.result(), status) << target;
    EXPECT_FALSE(json_body(response).at("message").get<std::string>().empty()) << target;
  }
  EXPECT_EQ(send_request(port(), http::verb::post, "/health")[http::field::allow], "GET");
}

TEST_F(ServiceHttp, PreflightFromAnAllowedOriginIsGranted) {
  const Response response =
      send_request(port(), http::verb::options, "/api/health",
                   {{"Origin", std::string(kPageOrigin)},
                    {"Access-Control-Request-Method", "POST"},
                    {"Access-Control-Request-Headers", "authorization, content-type"}});
  EXPECT_EQ(response.result(), http::status::no_content);
  EXPECT_EQ(response[http::field::access_control_allow_origin], kPageOrigin);
  EXPECT_NE(response[http::field::access_control_allow_methods].find("POST"), std::string::npos);
  EXPECT_NE(response[http::field::access_control_allow_headers].find("Authorization"),
            std::string::npos);
}

TEST_F(ServiceHttp, OtherOriginsGetNoGrant) {
  const Headers preflight{{"Origin", "http://evil.example"},
                          {"Access-Control-Request-Method", "GET"}};
  const Response refused = send_request(port(), http::verb::options, "/health", preflight);
  EXPECT_EQ(refused.result(), http::status::forbidden);
  EXPECT_EQ(refused.count(http::field::access_control_allow_origin), 0u);

  const Response plain =
      send_request(port(), http::verb::get, "/health", {{"Origin", "http://evil.example"}});
  EXPECT_EQ(plain.result(), http::status::ok);
  EXPECT_EQ(plain.count(http::field::access_control_allow_origin), 0u);

  const Response allowed =
      send_request(port(), http::verb::get, "/health", {{"Origin", std::string(kPageOrigin)}});
  EXPECT_EQ(allowed[http::field::access_control_allow_origin], kPageOrigin);
}

TEST_F(ServiceHttp, RequestsItCannotReadAreRefusedAndTheServerStaysUp) {
  const std::string big_body(4096, 'x');
  const std::vector<std::pair<std::string, http::status>> cases{
      {"POST /health HTTP/1.1\r\nHost: a\r\nContent-Length: 4096\r\n\r\n" + big_body,
       http::status::payload_too_large},
      {"POST /health HTTP/1.1\r\nHost: a\r\nContent-Length: 99999999999\r\n\r\n",
       http::status::payload_too_large},
      {"GET /health HTTP/1.1\r\nHost: a\r\nX-Big: " + std::string(8000, 'y') + "\r\n\r\n",
       http::status::request_header_fields_too_large},
      {"THIS IS NOT HTTP\r\n\r\n", http::status::bad_request},
      {"GET  /health HTTP/1.1\r\n\r\n", http::status::bad_request},
      {"GET /health HTTP/9.9\r\n\r\n", http::status::bad_request},
      {"GET /health HTTP/1.1\r\nContent-Length: -5\r\n\r\n", http::status::bad_request},
  };
  for (const auto& [bytes, status] : cases) {
    const Response response = send_raw(port(), bytes);
    EXPECT_EQ(response.result(), status) << bytes.substr(0, 40);
    EXPECT_TRUE(json_body(response).contains("message"));
  }
  EXPECT_EQ(send_request(port(), http::verb::get, "/health").result(), http::status::ok);
}

TEST_F(ServiceHttp, KeepsTheConnectionForSeveralRequests) {
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port()});
  beast::flat_buffer buffer;
  for (int round = 0; round < 3; ++round) {
    Request request{http::verb::get, "/health", 11};
    request.set(http::field::host, "a");
    http::write(socket, request);
    Response response;
    http::read(socket, buffer, response);
    EXPECT_EQ(response.result(), http::status::ok);
    EXPECT_TRUE(response.keep_alive());
  }
}

}  // namespace
}  // namespace tapro
