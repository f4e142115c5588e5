/*
 * Builds the text of a page's Content-Security-Policy from the page itself and a list of origins.
 * The page is scanned for inline scripts, and the hash of each goes into script-src, so a changed
 * script needs a newly built policy. The origins are joined into connect-src as they come; the two
 * functions at the end turn a URL, or the settings file's text, into an origin that can stand in
 * that list.
 */
#include "page_policy.h"

#include <sodium.h>

#include <array>
#include <nlohmann/json.hpp>

#include "http/address_origin.h"

namespace tapro::site {
namespace {

std::string base64_sha256(std::string_view text) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                     text.size());
  // The length from sodium counts a terminating zero: 32 digest bytes give 44 characters and the
  // zero, 45 in all.
  std::string encoded(sodium_base64_ENCODED_LEN(digest.size(), sodium_base64_VARIANT_ORIGINAL),
                      '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), digest.data(), digest.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.pop_back();  // the terminating zero
  return encoded;
}

// The text of every <script> element without a src attribute.
std::vector<std::string_view> inline_scripts(std::string_view html) {
  // These are views into the page's text, which must outlive them.
  std::vector<std::string_view> scripts;
  std::size_t at = 0;
  while ((at = html.find("<script", at)) != std::string_view::npos) {
    const std::size_t tag_end = html.find('>', at);
    // An unfinished tag or script ends the scan; the scripts found before it are kept.
    if (tag_end == std::string_view::npos) break;
    const std::string_view tag = html.substr(at, tag_end - at);
    const std::size_t close = html.find("</script>", tag_end);
    if (close == std::string_view::npos) break;
    if (tag.find(" src=") == std::string_view::npos) {
      // The hash must cover the exact text between the tags, spaces and line breaks included. In
      // "<script>a()</script>" tag_end is 7 and close is 11, which gives the 3 characters from 8
      // on.
      scripts.push_back(html.substr(tag_end + 1, close - tag_end - 1));
    }
    // Going on from the closing tag skips the script's own text, so a "<script" inside it is not
    // taken for another element.
    at = close;
  }
  return scripts;
}

}  // namespace

std::string page_policy(std::string_view html, const std::vector<std::string>& connect_origins,
                        std::string_view frame_ancestors) {
  std::string script_sources = "'self' 'wasm-unsafe-eval'";
  for (std::string_view script : inline_scripts(html)) {
    script_sources += " 'sha256-" + base64_sha256(script) + "'";
  }
  std::string connect_sources = "'self'";
  for (const std::string& origin : connect_origins) connect_sources += " " + origin;
  return "default-src 'self'; script-src " + script_sources +
         "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src 'self' data:; "
         "connect-src " +
         connect_sources +
         "; object-src 'none'; base-uri 'self'; form-action 'self'; frame-ancestors " +
         std::string(frame_ancestors);
}

std::string web_origin_of(std::string_view url) {
  const std::string origin = origin_of(url);
  if (!origin.starts_with("http://") && !origin.starts_with("https://")) return "";
  // Anything that would end or split a policy's source list is no origin.
  if (origin.find_first_of(" ;,'\"") != std::string::npos) return "";
  return origin;
}

std::string service_origin_in_settings(std::string_view settings) {
  // With exceptions turned off, text that is not JSON gives a discarded value, which is no object
  // and so ends in the empty answer below.
  const auto json = nlohmann::json::parse(settings, nullptr, false);
  // The key is checked first because reading a missing key of a const object is undefined in this
  // library.
  if (!json.is_object() || !json.contains("serviceUrl") || !json["serviceUrl"].is_string()) {
    return "";
  }
  return web_origin_of(json["serviceUrl"].get<std::string>());
}

}  // namespace tapro::site
