// gzip for large answers to clients that accept it: a list of thousands of
// drinks shrinks about tenfold on the wire. Fast compression is chosen, as
// the answer is written once and read on a local network.
#pragma once

#include <string>
#include <string_view>

#include "http/message.h"

namespace tapro {

// Whether an Accept-Encoding value admits gzip (and does not refuse it with q=0).
bool accepts_gzip(std::string_view accept_encoding);

// Compresses the body of `response` for `request` when that pays: a
// successful answer of at least 1 KiB, not yet encoded, to a client that
// accepts gzip.
void compress_for(const Request& request, Response& response);

// A 200 answer of JSON already compressed with gzip (one compress_for made).
Response gzipped_json(std::string compressed);

}  // namespace tapro
