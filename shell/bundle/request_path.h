// Turns an address of the shell's scheme into the decoded path it asks for.
#pragma once

#include <string>
#include <string_view>

namespace tapro::bundle {

// The path of `address` ("tapro://localhost/a%20b/?q#f" gives "/a b"): query
// and fragment dropped, scheme and host removed, one trailing '/' removed, and
// percent-escapes decoded as UTF-8. Decoding never fails: a malformed escape
// stays as written and an invalid byte sequence becomes U+FFFD.
std::string request_path(std::string_view address);

}  // namespace tapro::bundle
