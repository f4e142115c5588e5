/*
 * Compares the text a request gives for how a sale was paid with three exact, case-sensitive
 * words, so "Cash" is refused while an absent field comes back as nothing.
 */
#include "payments/payment_methods.h"

#include "api/api_error.h"

namespace tapro {

bool is_payment_method(const std::string& method) {
  return method == "cash" || method == "card" || method == "airtel_money";
}

std::optional<std::string> optional_payment_method(const JsonBody& body) {
  auto method = body.optional_text("payment_method", 20);
  if (method && !is_payment_method(*method)) {
    throw bad_request("Field payment_method must be \"cash\", \"card\" or \"airtel_money\"");
  }
  return method;
}

}  // namespace tapro
