/*
 * Works out which IP address a request should be attributed to, and whether that is the local
 * machine. Both functions that read X-Forwarded-For go through last_entry(), so they judge the
 * same entry.
 */
#include "http/forwarded_address.h"

#include <algorithm>
#include <optional>

#include "http/message.h"

namespace tapro {

namespace {

// The address the nearest proxy vouches for; nothing when it is not one.
std::optional<asio::ip::address> last_entry(std::string_view forwarded_for) {
  // Without a comma find_last_of() gives npos, and npos + 1 wraps to 0, so the whole value is the
  // entry.
  const std::string_view last =
      trimmed_header_value(forwarded_for.substr(forwarded_for.find_last_of(',') + 1));
  boost::system::error_code error;
  const auto address = asio::ip::make_address(std::string(last), error);
  if (error) return std::nullopt;
  return address;
}

bool is_loopback(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).is_loopback();
  }
  return address.is_loopback();
}

}  // namespace

std::string client_address(const std::string& peer_address, std::string_view forwarded_for,
                           const std::vector<std::string>& trusted_proxies) {
  if (forwarded_for.empty() ||
      std::ranges::find(trusted_proxies, peer_address) == trusted_proxies.end()) {
    return peer_address;
  }
  const auto address = last_entry(forwarded_for);
  return address ? address->to_string() : peer_address;
}

bool is_loopback_address(const std::string& address) {
  boost::system::error_code error;
  const auto parsed = asio::ip::make_address(address, error);
  return !error && is_loopback(parsed);
}

bool forwarded_from_elsewhere(std::string_view forwarded_for) {
  if (forwarded_for.empty()) return false;
  const auto address = last_entry(forwarded_for);
  // An entry that cannot be read as an address counts as elsewhere.
  return !address || !is_loopback(*address);
}

}  // namespace tapro
