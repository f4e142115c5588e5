#include "http/compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace tapro {
namespace {

constexpr std::size_t kSmallestCompressed = 1024;
constexpr int kGzipWindow = 15 + 16;  // deflate's largest window, with a gzip wrapper
constexpr int kMemoryLevel = 8;

std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string gzip(std::string_view text) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, kGzipWindow, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("cannot start gzip");
  }
  std::string compressed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int result = deflate(&stream, Z_FINISH);
  const auto written = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip failed");
  compressed.resize(written);
  return compressed;
}

void mark_gzipped(Response& response) {
  response.set(http::field::content_encoding, "gzip");
  response.set(http::field::vary, "Accept-Encoding");
  response.prepare_payload();
}

}  // namespace

bool accepts_gzip(std::string_view accept_encoding) {
  const std::string lower = lowercase(accept_encoding);
  std::string_view rest = lower;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const std::size_t semicolon = entry.find(';');
    const std::string_view coding = trimmed(entry.substr(0, semicolon));
    if (coding != "gzip" && coding != "*") continue;
    if (semicolon == std::string_view::npos) return true;
    const std::string_view parameter = trimmed(entry.substr(semicolon + 1));
    // "q=0", "q=0.0", "q=0.000": refused; any other weight admits it.
    if (!parameter.starts_with("q=")) return true;
    return parameter.substr(2).find_first_not_of("0.") != std::string_view::npos;
  }
  return false;
}

void compress_for(const Request& request, Response& response) {
  if (response.result() != http::status::ok || response.body().size() < kSmallestCompressed ||
      response.count(http::field::content_encoding) != 0 ||
      !accepts_gzip(request[http::field::accept_encoding])) {
    return;
  }
  // zlib takes one call's input size as a 32-bit count.
  if (response.body().size() > std::numeric_limits<uInt>::max()) return;
  response.body() = gzip(response.body());
  mark_gzipped(response);
}

Response gzipped_json(std::string compressed) {
  Response response = make_response(http::status::ok, "application/json", std::move(compressed));
  mark_gzipped(response);
  return response;
}

}  // namespace tapro
