// The address a request comes from. Behind a reverse proxy every connection
// comes from the proxy, which names the client in X-Forwarded-For; that
// header is believed only from a proxy the service was told to trust, since
// any client can send one. The proxy appends the address it saw, so the last
// entry is the one it vouches for; earlier entries came from the client.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tapro {

// `peer_address` unless it is one of `trusted_proxies` and `forwarded_for`
// ends with a valid IP address, which is then answered in its usual form.
std::string client_address(const std::string& peer_address, std::string_view forwarded_for,
                           const std::vector<std::string>& trusted_proxies);

// Whether `address` (as client_address answers it) is this machine's own
// loopback, IPv4-mapped forms included.
bool is_loopback_address(const std::string& address);

// Whether an X-Forwarded-For was sent for a client on another machine, so a
// request from this machine's loopback may be a proxy's the service was not
// told to trust, relaying a stranger.
bool forwarded_from_elsewhere(std::string_view forwarded_for);

}  // namespace tapro
