/*
 * Carries out one HTTP request per call with its own libcurl handle, so calls on several threads
 * share no handle. fetch_api and post_api open the request through open_request, and perform adds
 * the callbacks, runs the transfer and turns its result into an outcome. Failures of the transfer
 * come back as rejections, while a handle that cannot be created throws. start_http_client has to
 * run before the first of them.
 */
#include "commands/service_proxy.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "text/utf8.h"

namespace tapro::shell {
namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// May be called many times for one answer, so it appends. Returning any other number than the
// bytes given would make libcurl fail the transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// Called by libcurl during a transfer; a non-zero answer aborts it.
int check_stop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A default-made stop token has no source and never reports a stop, so such a request runs to
  // its own end.
  return static_cast<std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

CommandOutcome perform(CURL* curl, std::stop_token& stop) {
  std::string body;
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM on worker threads
  // Without this libcurl leaves the progress callback uncalled, and a stop request would go
  // unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_stop);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error status such as 404 still gives CURLE_OK here, so its body is resolved like any
  // other. The buffer holds the more exact text but may stay empty, hence the general one as
  // fallback.
  if (code != CURLE_OK) return CommandOutcome::reject(error[0] ? error : curl_easy_strerror(code));
  if (!is_valid_utf8(body)) return CommandOutcome::reject("the service's answer is not UTF-8 text");
  return CommandOutcome::resolve(std::move(body));
}

CurlHandle open_request(std::string_view prefix, std::string_view endpoint) {
  CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("libcurl could not start a request");
  const std::string url = std::string(prefix) + std::string(endpoint);
  // libcurl copies the URL, so the local string may end with this function.
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  return curl;
}

}  // namespace

void start_http_client() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    throw std::runtime_error("libcurl failed to start");
  }
}

CommandOutcome fetch_api(std::string_view prefix, std::string_view endpoint, std::stop_token stop) {
  const CurlHandle curl = open_request(prefix, endpoint);
  return perform(curl.get(), stop);
}

CommandOutcome post_api(std::string_view prefix, std::string_view endpoint, std::string_view body,
                        std::stop_token stop) {
  const CurlHandle curl = open_request(prefix, endpoint);
  // "Expect:" stops libcurl from waiting for a 100 Continue on large bodies.
  HeaderList headers(curl_slist_append(nullptr, "Content-Type: application/json"),
                     curl_slist_free_all);
  // release gives up the old head before reset stores the returned one; otherwise reset would free
  // the list still in use.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));
  // libcurl keeps only the pointer to the list, and likewise to the body set below, so both must
  // outlive perform.
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  // Never null: libcurl would read the body from standard input instead.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
  // The explicit size lets the body hold zero bytes and spares the view a terminating zero.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  return perform(curl.get(), stop);
}

}  // namespace tapro::shell
