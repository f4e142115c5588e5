/*
 * Fetches a service's health page with curl and judges the answer. get_health gives nothing when
 * the transfer fails; probe_service builds on it and returns either nothing, meaning the service
 * fits, or a sentence of refusal.
 */
#include "service/service_probe.h"

#include <curl/curl.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "service/service_address.h"

namespace tapro::shell {
namespace {

// curl calls this for each piece of the body; returning a number other than the bytes it passed
// would abort the transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// "2.10.3" gives "2"; without a dot the whole text is the major version.
std::string_view major_of(std::string_view version) { return version.substr(0, version.find('.')); }

}  // namespace

std::optional<HealthAnswer> get_health(std::string_view url) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 curl_easy_cleanup);
  if (!curl) return std::nullopt;
  const std::string address = std::string(url) + "/health";
  HealthAnswer answer;
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);  // no SIGALRM on worker threads
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 3L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 5L);
  // A body announced as larger than 65536 bytes fails the transfer and so counts as no answer.
  curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t{64 * 1024});
  // HTTP errors are not transfer failures: a 404 or 503 gets past here and is returned with its
  // status.
  if (curl_easy_perform(curl.get()) != CURLE_OK) return std::nullopt;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

std::optional<std::string> probe_service(std::string_view url, std::string_view shell_version) {
  const auto answer = get_health(url);
  if (!answer) return "Nothing answers at " + shown_address(url);
  const auto json = nlohmann::json::parse(answer->body, nullptr, false);
  // A degraded service (503) is still a Tapro service: the till shows its state.
  if (!json.is_object() || json.value("service", nlohmann::json()) != "tapro" ||
      !json.contains("version") || !json["version"].is_string()) {
    return "That address is not a Tapro service";
  }
  const std::string version = json["version"];
  // With shell 1.4.0, a service 1.9.2 fits and 2.0.0 is refused.
  if (major_of(version) != major_of(shell_version)) {
    return "That Tapro service is version " + version + "; this till needs " +
           std::string(major_of(shell_version)) + ".x";
  }
  return std::nullopt;
}

}  // namespace tapro::shell
