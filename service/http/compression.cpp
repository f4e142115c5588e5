/*
 * Picks a coding from the client's Accept-Encoding and replaces a response body with its
 * compressed form. compress_for() runs the whole path: chosen_encoding() asks admits_coding()
 * about each coding in the service's order, then compress() checks that the answer qualifies,
 * encodes the body and sets the matching headers. encoded_json() enters at the last step, with a
 * body that was compressed earlier. No state is kept between calls, and a compressor that fails
 * throws std::runtime_error.
 */
#include "http/compression.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <stdexcept>

#include "http/brotli_encode.h"

namespace tapro {
namespace {

constexpr std::size_t kSmallestCompressed = 1024;
constexpr int kGzipWindow = 15 + 16;  // deflate's largest window, with a gzip wrapper
constexpr int kMemoryLevel = 8;
// 20,000 drinks (4.5 MB of JSON) at these levels, on a 2-core machine:
// zstd 576 KB in 6 ms, brotli 640 KB in 18 ms, gzip 756 KB in 24 ms. Higher
// levels save at most a tenth and take four times as long.
constexpr int kBrotliQuality = 1;
constexpr int kZstdLevel = 1;

std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// One-shot gzip: the output buffer is sized for the worst case up front, so a single deflate()
// call has to finish the stream.
std::string gzip(std::string_view text) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, kGzipWindow, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("cannot start gzip");
  }
  // deflateBound() reads the settings of the stream, so it comes after deflateInit2().
  std::string compressed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  // Z_FINISH promises that no more input follows; a result other than Z_STREAM_END means the
  // stream is incomplete and must not be sent.
  const int result = deflate(&stream, Z_FINISH);
  const auto written = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip failed");
  compressed.resize(written);
  return compressed;
}

std::string zstd(std::string_view text) {
  std::string compressed(ZSTD_compressBound(text.size()), '\0');
  const std::size_t size =
      ZSTD_compress(compressed.data(), compressed.size(), text.data(), text.size(), kZstdLevel);
  // The returned size doubles as an error code, so it is tested before it is used as a length.
  if (ZSTD_isError(size)) throw std::runtime_error(ZSTD_getErrorName(size));
  compressed.resize(size);
  return compressed;
}

std::string encoded(std::string_view text, Encoding encoding) {
  switch (encoding) {
    case Encoding::zstd:
      return zstd(text);
    case Encoding::brotli:
      return brotli_encode(text, kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT);
    case Encoding::gzip:
      return gzip(text);
    case Encoding::none:
      break;
  }
  return std::string(text);
}

// Call this after the body is final, since prepare_payload() takes Content-Length from it. set()
// replaces an earlier Vary, so CorsPolicy::decorate(), which appends Origin, has to run later. An
// empty coding adds neither header.
void mark_encoded(Response& response, std::string_view coding) {
  if (!coding.empty()) {
    response.set(http::field::content_encoding, coding);
    response.set(http::field::vary, "Accept-Encoding");
  }
  response.prepare_payload();
}

}  // namespace

// Only the header is lowercased, so `coding` must be given in lower case. An entry by name
// outranks "*" wherever it stands: "gzip;q=0, *" refuses gzip but admits br. When a name is
// repeated, its last entry counts.
bool admits_coding(std::string_view accept_encoding, std::string_view coding) {
  const std::string lower = lowercase(accept_encoding);
  std::string_view rest = lower;
  std::optional<bool> by_name;
  std::optional<bool> by_star;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const std::size_t semicolon = entry.find(';');
    const std::string_view name = trimmed_header_value(entry.substr(0, semicolon));
    if (name != coding && name != "*") continue;
    const std::string_view parameter = semicolon == std::string_view::npos
                                           ? ""
                                           : trimmed_header_value(entry.substr(semicolon + 1));
    // "q=0", "q=0.0", "q=0.000": refused; any other weight admits it.
    const bool admitted = !parameter.starts_with("q=") ||
                          parameter.substr(2).find_first_not_of("0.") != std::string_view::npos;
    (name == "*" ? by_star : by_name) = admitted;
  }
  // A coding that is neither named nor covered by "*" is refused, so an empty header leads to an
  // uncompressed answer.
  return by_name.value_or(by_star.value_or(false));
}

// Weights above zero do not change the order: "gzip;q=1, br;q=0.1" still gets brotli.
Encoding chosen_encoding(std::string_view accept_encoding) {
  if (admits_coding(accept_encoding, "zstd")) return Encoding::zstd;
  if (admits_coding(accept_encoding, "br")) return Encoding::brotli;
  if (admits_coding(accept_encoding, "gzip")) return Encoding::gzip;
  return Encoding::none;
}

std::string_view content_coding(Encoding encoding) {
  switch (encoding) {
    case Encoding::zstd:
      return "zstd";
    case Encoding::brotli:
      return "br";
    case Encoding::gzip:
      return "gzip";
    case Encoding::none:
      break;
  }
  return "";
}

void compress(Response& response, Encoding encoding) {
  // The Content-Encoding test keeps a body from being compressed twice, for example one built by
  // encoded_json().
  if (encoding == Encoding::none || response.result() != http::status::ok ||
      response.body().size() < kSmallestCompressed ||
      response.count(http::field::content_encoding) != 0) {
    return;
  }
  // zlib takes one call's input size as a 32-bit count.
  if (encoding == Encoding::gzip && response.body().size() > std::numeric_limits<uInt>::max()) {
    return;
  }
  // encoded() reads the old body through a view and returns a separate string, so the body is
  // overwritten only after it has been read.
  response.body() = encoded(response.body(), encoding);
  mark_encoded(response, content_coding(encoding));
}

void compress_for(const Request& request, Response& response) {
  compress(response, chosen_encoding(request[http::field::accept_encoding]));
}

// The body is taken as it is: `coding` must name what was really applied to it, or the client
// cannot decode the answer.
Response encoded_json(std::string_view coding, std::string body) {
  Response response = make_response(http::status::ok, "application/json", std::move(body));
  mark_encoded(response, coding);
  return response;
}

}  // namespace tapro
