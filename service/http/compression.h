// Compression of large answers for clients that accept it: a list of
// thousands of drinks shrinks about eightfold on the wire. The fastest
// settings are chosen, as every sale changes the drinks list and each till
// then reads it again. Of what the client admits, zstd goes first (the
// smallest and the fastest on our lists), then brotli (the desktop window
// admits it), then gzip (browsers on plain HTTP admit no other).
#pragma once

#include <string>
#include <string_view>

#include "http/message.h"

namespace tapro {

enum class Encoding { none, zstd, brotli, gzip };

// Whether an Accept-Encoding value admits `coding` ("gzip", "br"...): named
// with a weight above zero, or through "*" when it is not named.
bool admits_coding(std::string_view accept_encoding, std::string_view coding);

// The best encoding an Accept-Encoding value admits.
Encoding chosen_encoding(std::string_view accept_encoding);

// The Content-Encoding value for `encoding`; empty for none.
std::string_view content_coding(Encoding encoding);

// Compresses the body of `response` with `encoding` when that pays: a
// successful answer of at least 1 KiB, not yet encoded.
void compress(Response& response, Encoding encoding);

// compress() with the encoding `request` admits best.
void compress_for(const Request& request, Response& response);

// A 200 answer of JSON whose body is already encoded with `coding` (the
// Content-Encoding compress() gave it; empty for none).
Response encoded_json(std::string_view coding, std::string body);

}  // namespace tapro
