#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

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

// A till told an address checks by this answer that a Tapro service of a
// version it speaks is there.
TEST_F(ServiceHttp, HealthAnswersAtTheRootAndUnderApiNamingTheServiceAndItsVersion) {
  const nlohmann::json healthy = {
      {"status", "ok"}, {"writes", "ok"}, {"service", "tapro"}, {"version", TAPRO_VERSION}};
  for (const char* target : {"/health", "/api/health", "/health?probe=1"}) {
    const Response response = send_request(port(), http::verb::get, target);
    EXPECT_EQ(response.result(), http::status::ok) << target;
    EXPECT_EQ(json_body(response), healthy) << target;
  }
}

TEST_F(ServiceHttp, AnswersAreNeverSniffedAndSignedInAnswersNeverStored) {
  const auto admin = service_.add_business("Blue Lagoon");
  struct Case {
    std::string target;
    std::string token;
    http::status status;
    std::string cache_control;
  };
  for (const Case& asked : {Case{"/health", "", http::status::ok, ""},
                            Case{"/settings", admin.token, http::status::ok, "no-store"},
                            Case{"/settings", "expired", http::status::unauthorized, "no-store"},
                            Case{"/nothing", admin.token, http::status::not_found, "no-store"}}) {
    const Response response = service_.call(http::verb::get, asked.target, asked.token);
    EXPECT_EQ(response.result(), asked.status) << asked.target;
    EXPECT_EQ(response["X-Content-Type-Options"], "nosniff") << asked.target;
    EXPECT_EQ(response[http::field::cache_control], asked.cache_control) << asked.target;
  }
}

// Idle connections held open, as a client that never sends a request would.
std::vector<std::unique_ptr<tcp::socket>> idle_connections(asio::io_context& io,
                                                           unsigned short port, int count) {
  std::vector<std::unique_ptr<tcp::socket>> sockets;
  for (int index = 0; index < count; ++index) {
    sockets.push_back(std::make_unique<tcp::socket>(io));
    sockets.back()->connect({asio::ip::make_address("127.0.0.1"), port});
  }
  return sockets;
}

// /health answered 200 within a few seconds of asking.
bool health_comes_back(unsigned short port) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    if (send_request(port, http::verb::get, "/health").result() == http::status::ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(ServiceConnections, OneConnectionTooManyIsRefusedAndRoomComesBackAsTheyClose) {
  struct Case {
    ServerLimits limits;
    std::string refusal;
  };
  for (const Case& capped :
       {Case{{.max_connections = 100, .max_connections_per_address = 3}, "from your address"},
        Case{{.max_connections = 3, .max_connections_per_address = 0}, "too many connections"}}) {
    testing::TestService service(capped.limits);
    asio::io_context io;
    auto held = idle_connections(io, service.port(), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Response refused = send_request(service.port(), http::verb::get, "/health");
    EXPECT_EQ(refused.result(), http::status::service_unavailable) << capped.refusal;
    EXPECT_NE(refused.body().find(capped.refusal), std::string::npos) << refused.body();
    EXPECT_EQ(refused[http::field::retry_after], "1");

    held.front()->close();
    EXPECT_TRUE(health_comes_back(service.port())) << capped.refusal;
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
      // Framed two ways at once, or by a coding other than chunking: a proxy
      // in front may read the body otherwise, so neither way is trusted.
      {"POST /health HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n"
       "Content-Length: 5\r\n\r\n0\r\n\r\n",
       http::status::bad_request},
      {"POST /health HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip\r\n"
       "Content-Length: 4\r\n\r\nabcd",
       http::status::bad_request},
      {"POST /health HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip\r\n\r\nabcd",
       http::status::bad_request},
      {"POST /health HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
       http::status::bad_request},
      {"POST /health HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n"
       "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       http::status::bad_request},
  };
  for (const auto& [bytes, status] : cases) {
    const Response response = send_raw(port(), bytes);
    EXPECT_EQ(response.result(), status) << bytes.substr(0, 40);
    EXPECT_TRUE(json_body(response).contains("message"));
  }
  EXPECT_EQ(send_request(port(), http::verb::get, "/health").result(), http::status::ok);
}

TEST_F(ServiceHttp, AChunkedBodyIsReadWhole) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string body =
      nlohmann::json{{"username", admin.username}, {"password", admin.password}}.dump();
  const std::string half = body.substr(0, body.size() / 2);
  const std::string rest = body.substr(half.size());
  const auto chunk = [](const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
  };
  const Response response =
      send_raw(port(),
               "POST /auth/login HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
               "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                   chunk(half) + chunk(rest) + "0\r\n\r\n");
  EXPECT_EQ(response.result(), http::status::ok) << response.body();
  EXPECT_TRUE(json_body(response).contains("access_token"));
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
