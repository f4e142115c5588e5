/*
 * Turns a URL path into a real file under one root and reads it. read relies on locate, which
 * first has normal_path check the text and then resolves symbolic links on disk, because a
 * harmless-looking name can still lead elsewhere. Only the root is stored, so each call sees the
 * files as they are at that moment.
 */
#include "web_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "http/percent_decode.h"

namespace tapro::site {
namespace {

// Longer paths name nothing the web folder holds.
constexpr std::size_t kMaxPathBytes = 1024;

// Hidden files and folders (.env, .git) are never served: they hold hosting
// secrets and history, not pages. ".." is one of them.
bool is_safe_segment(std::string_view segment) {
  return !segment.starts_with('.') && segment.find('\0') == std::string_view::npos &&
         segment.find('\\') == std::string_view::npos;
}

// Compares whole path components, so /srv/www does not contain /srv/www2/a although the text
// begins alike. Both paths must be canonical, or links and dots would spoil the comparison.
bool is_inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  const auto [folder_end, path_it] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end();
}

}  // namespace

std::optional<std::string> normal_path(std::string_view url_path) {
  // Decoding comes before splitting, so an escaped slash or dot meets the same checks: a%2F..%2Fb
  // becomes a, .. and b, and is refused. The size limit counts decoded bytes.
  const auto decoded = percent_decode(url_path);
  if (!decoded || decoded->size() > kMaxPathBytes) return std::nullopt;
  std::string normal;
  std::string_view rest = *decoded;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const auto segment = rest.substr(0, slash);
    // The last segment has no slash after it, and npos + 1 would wrap to 0, remove nothing and
    // loop forever.
    rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (!is_safe_segment(segment)) return std::nullopt;
    normal += '/';
    normal += segment;
  }
  return normal.empty() ? "/" : normal;
}

WebFolder::WebFolder(const std::filesystem::path& root) {
  std::error_code error;
  // Resolves links in the root too, since locate compares it with canonical paths.
  root_ = std::filesystem::canonical(root, error);
  if (error || !std::filesystem::is_directory(root_)) {
    throw std::invalid_argument(
        "web folder " + root.string() +
        " is missing; build the web client with `make build` or pass --root");
  }
}

WebFolder::Place WebFolder::locate(std::string_view url_path) const {
  const auto normal = normal_path(url_path);
  if (!normal) return {Outcome::missing, {}};
  // The leading slash has to go, because joining an absolute path would replace the root. For "/"
  // nothing is left, so the path is the root folder itself and ends as a read error.
  const std::filesystem::path path = root_ / std::filesystem::path(normal->substr(1));

  std::error_code error;
  const auto real = std::filesystem::canonical(path, error);
  if (error) {
    // These errors mean that no such file exists, as with /app/app.js/x, where a file stands in
    // place of a folder. Others, such as denied permission, are read errors.
    const bool absent = error == std::errc::no_such_file_or_directory ||
                        error == std::errc::not_a_directory ||
                        error == std::errc::filename_too_long;
    return {absent ? Outcome::missing : Outcome::read_error, {}};
  }
  if (!is_inside(root_, real)) return {Outcome::missing, {}};
  if (!std::filesystem::is_regular_file(real, error)) return {Outcome::read_error, {}};
  return {Outcome::found, real};
}

WebFolder::File WebFolder::read(std::string_view url_path) const {
  const Place place = locate(url_path);
  if (place.outcome != Outcome::found) return {place.outcome, {}};
  std::error_code error;
  std::ifstream stream(place.path, std::ios::binary);
  std::ostringstream contents;
  // Inserting an empty buffer sets the fail bit, so an empty file looks like a failure until its
  // size proves to be 0. If the size cannot be read, file_size returns its largest value and the
  // result is a read error.
  if (!(contents << stream.rdbuf()) && std::filesystem::file_size(place.path, error) != 0) {
    return {Outcome::read_error, {}};
  }
  return {Outcome::found, std::move(contents).str()};
}

}  // namespace tapro::site
