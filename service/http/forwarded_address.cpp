#include "http/forwarded_address.h"

#include <algorithm>

#include "http/message.h"

namespace tapro {

std::string client_address(const std::string& peer_address, std::string_view forwarded_for,
                           const std::vector<std::string>& trusted_proxies) {
  if (forwarded_for.empty() ||
      std::ranges::find(trusted_proxies, peer_address) == trusted_proxies.end()) {
    return peer_address;
  }
  const std::string_view last =
      trimmed_header_value(forwarded_for.substr(forwarded_for.find_last_of(',') + 1));
  boost::system::error_code error;
  const auto address = asio::ip::make_address(std::string(last), error);
  return error ? peer_address : address.to_string();
}

bool is_loopback_address(const std::string& address) {
  boost::system::error_code error;
  const auto parsed = asio::ip::make_address(address, error);
  if (error) return false;
  if (parsed.is_v6() && parsed.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, parsed.to_v6()).is_loopback();
  }
  return parsed.is_loopback();
}

}  // namespace tapro
