/*
 * Turns database rows into JSON in two ways from the same field table: as a JSON value for one
 * record, or as text appended straight to a response body for a list. The list path does its own
 * quoting and number printing, so the two switches over the field kind must agree: a kind added to
 * one needs its case in the other.
 */
#include "api/row_json.h"

#include <charconv>

#include "api/money.h"

namespace tapro {
namespace {

void append_quoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Without a format, to_chars gives a double its shortest round-trip form, whatever the locale. 32
// characters hold any 64-bit integer or such a double; no terminator is written, hence the append
// by range.
void append_number(std::string& out, auto number) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void append_value(std::string& out, const Row& row, const RowField& field) {
  switch (field.kind) {
    case FieldKind::text:
      append_quoted(out, row.text(field.column));
      return;
    case FieldKind::nullable_text:
      if (row.is_null(field.column)) {
        out += "null";
      } else {
        append_quoted(out, row.text(field.column));
      }
      return;
    case FieldKind::integer:
      append_number(out, row.integer(field.column));
      return;
    case FieldKind::money: {
      // As hundredths_json: whole amounts as integers, others as the
      // shortest decimal that reads back as the same hundredths.
      const std::int64_t hundredths = row.integer(field.column);
      if (hundredths % 100 == 0) {
        append_number(out, hundredths / 100);
      } else {
        // 1250 leaves a remainder of 50 and prints 12.5; 1200 took the branch above and prints 12.
        append_number(out, static_cast<double>(hundredths) / 100.0);
      }
      return;
    }
  }
}

}  // namespace

nlohmann::json row_json(const Row& row, RowFields fields) {
  // Starts as an object so that an empty field table gives {} and not null.
  nlohmann::json record = nlohmann::json::object();
  for (const RowField& field : fields) {
    const std::string key(field.key);
    switch (field.kind) {
      case FieldKind::text:
        record[key] = row.text(field.column);
        break;
      case FieldKind::nullable_text:
        record[key] =
            row.is_null(field.column) ? nlohmann::json() : nlohmann::json(row.text(field.column));
        break;
      case FieldKind::integer:
        record[key] = row.integer(field.column);
        break;
      case FieldKind::money:
        record[key] = hundredths_json(row.integer(field.column));
        break;
    }
  }
  return record;
}

// No rows give []. At the second row the body holds the bracket, the first record and a comma: at
// 102 bytes and 50 rows, (102 + 8) * 50 reserves 5500, the 8 being slack for slightly longer rows.
Response row_list_response(const Rows& rows, RowFields fields) {
  std::string body = "[";
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (index > 0) body += ',';
    // Rows of one list are about the same length: one grows the text once.
    if (index == 1) body.reserve((body.size() + 8) * rows.size());
    body += '{';
    for (std::size_t at = 0; at < fields.size(); ++at) {
      if (at > 0) body += ',';
      append_quoted(body, fields[at].key);
      body += ':';
      append_value(body, rows[index], fields[at]);
    }
    body += '}';
  }
  body += ']';
  return make_response(http::status::ok, "application/json", std::move(body));
}

}  // namespace tapro
