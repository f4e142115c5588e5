/*
 * Answers one download request: it reads the name from the query, refuses what is not a plain
 * name, and finds the file under /downloads/ in the web folder. The file is opened and measured
 * before any header is built, so that a failure can still become a plain 404 or 500. Only then
 * does the reply get its header and a streamer that reads the open file piece by piece.
 */
#include "download_endpoint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <memory>

#include "dev_server.h"
#include "http/percent_decode.h"
#include "http/query_string.h"

namespace tapro::site {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr auto kPieceTimeout = std::chrono::seconds(30);

// A name that can only mean a file directly inside the folder, and that can
// stand inside the quoted file name of a header as it is.
bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The unsigned type keeps bytes of 0x80 and above, as in UTF-8 names, from counting as negative
  // and so as control characters.
  return std::none_of(name.begin(), name.end(), [](unsigned char c) {
    return c == '/' || c == '\\' || c == '"' || c < 0x20 || c == 0x7f;
  });
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  // tolower is defined only for unsigned char values and EOF, hence the inner cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The captured pointer keeps the file open as long as the streamer lives. The captures belong to
// the lambda, not to the coroutine, so the streamer must outlive the coroutine it starts.
BodyStreamer send_pieces(std::shared_ptr<std::ifstream> file) {
  return [file](beast::tcp_stream& stream) -> asio::awaitable<void> {
    std::vector<char> piece(kPieceBytes);
    // The last read usually comes up short and fails, yet its bytes still have to go out. A file
    // of 307207 bytes gives four pieces of 65536 and one of 45063; the next read gives 0 and ends
    // the loop.
    while (file->read(piece.data(), static_cast<std::streamsize>(piece.size())) ||
           file->gcount() > 0) {
      // Set anew for each piece, so a slow but moving download may take longer than the timeout in
      // total.
      stream.expires_after(kPieceTimeout);
      co_await asio::async_write(
          stream, asio::buffer(piece.data(), static_cast<std::size_t>(file->gcount())),
          asio::use_awaitable);
    }
  };
}

}  // namespace

std::string_view download_content_type(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTypes{{
      {".apk", "application/vnd.android.package-archive"},
      {".dmg", "application/x-apple-diskimage"},
      {".exe", "application/x-msdownload"},
  }};
  const std::string lower = lower_case(name);
  for (const auto& [extension, type] : kTypes) {
    // The extensions in the table must be lower case, as they are compared with the lowered name.
    // The dot is part of them, so a file called "exe" does not match.
    if (lower.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

Reply download_reply(const WebFolder& folder, std::string_view target) {
  const auto encoded = encoded_query_value(target, "file");
  if (!encoded) return text_response(http::status::bad_request, "Missing file parameter");
  const auto name = percent_decode(*encoded);
  if (!name || !is_plain_name(*name)) {
    return text_response(http::status::not_found, "File not found");
  }
  // The folder decodes what it is given, so it gets the encoded name; the decoded one would be
  // decoded twice, and "a%2525b" would end as "a%b".
  const WebFolder::Place place = folder.locate("/downloads/" + *encoded);
  if (place.outcome == WebFolder::Outcome::missing) {
    return text_response(http::status::not_found, "File not found");
  }
  std::error_code error;
  const auto size = place.outcome == WebFolder::Outcome::found
                        ? std::filesystem::file_size(place.path, error)
                        : 0;
  auto file = std::make_shared<std::ifstream>(place.path, std::ios::binary);
  // Last point at which an error can be answered: after this the 200 header goes out ahead of the
  // file's bytes.
  if (place.outcome != WebFolder::Outcome::found || error || !*file) {
    return text_response(http::status::internal_server_error, "Error reading file");
  }
  Response header{http::status::ok, 11};
  header.set(http::field::content_type, download_content_type(*name));
  header.set(http::field::content_disposition, "attachment; filename=\"" + *name + "\"");
  header.content_length(size);
  return Reply(std::move(header), send_pieces(std::move(file)));
}

}  // namespace tapro::site
