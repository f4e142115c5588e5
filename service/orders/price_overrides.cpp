/*
 * Prices a walk-in line and, when the price asked differs from the catalogue's, settles who
 * allowed it and why. walk_in_line_price runs before the line is stored and returns the override
 * to put on the order; log_price_override runs after, since its entry is built from the finished
 * order.
 */
#include "orders/price_overrides.h"

#include "api/api_error.h"
#include "api/nullable_text.h"
#include "audit/audit_entries.h"
#include "orders/supervisor_approval.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxPriceReason = 200;
constexpr const char* kPriceOverrideAction = "Price override";
constexpr const char* kApprovedBySupervisor = "supervisor approval";

// 250 -> "2.50", as the log's readers expect money written (prices are
// never negative).
std::string amount_text(std::int64_t cents) {
  // The remainder loses its leading zero as text: 1205 leaves "5", so ".0" goes before it to give
  // "12.05".
  const std::string hundredths = std::to_string(cents % 100);
  return std::to_string(cents / 100) + (hundredths.size() == 1 ? ".0" : ".") + hundredths;
}

// Who allows the override: a manager by their own role, floor staff by
// using up a supervisor approval.
std::string override_approver(Call& call, const SoldDrink& drink) {
  // A manager is recorded by name, while floor staff get the fixed text, as the token does not
  // tell this function who approved.
  if (!is_floor_staff(call.session)) return call.session.name;
  require_supervisor_approval(
      call, "Changing the price of " + drink.name +
                " needs a supervisor's approval: ask a supervisor to approve it, or sell it at "
                "the list price");
  return kApprovedBySupervisor;
}

std::string override_reason(const JsonBody& body, const SoldDrink& drink) {
  // Checked apart from required_text so that the refusal can name the drink and say why a reason
  // is needed; required_text then applies the length limit.
  if (!body.has("price_reason")) {
    throw bad_request(
        "Field price_reason is required when unit_price differs from the list price "
        "of " +
        drink.name + ": say why it is charged otherwise");
  }
  return body.required_text("price_reason", kMaxPriceReason);
}

}  // namespace

LinePrice walk_in_line_price(Call& call, const JsonBody& body, const SoldDrink& drink) {
  const auto asked = body.optional_cents("unit_price");
  // With a list price of 500, a unit_price of 500 or none at all ends here, using up no approval
  // and needing no reason; 450 goes on as an override.
  if (!asked || *asked == drink.price_cents) return {.unit_price_cents = drink.price_cents};
  // The approver is settled before the reason, so floor staff without an approval get the 403 even
  // when price_reason is missing too.
  std::string approved_by = override_approver(call, drink);
  return {.unit_price_cents = *asked,
          .price_override = PriceOverride{.approved_by = std::move(approved_by),
                                          .reason = override_reason(body, drink)}};
}

// Call only for an order that has an override, because value() throws without one.
void log_price_override(Call& call, const Order& order) {
  const PriceOverride& override = order.price_override.value();
  record_audit_entry(
      call, {.action = kPriceOverrideAction,
             .entity_type = "order",
             .entity_id = order.id,
             .details = order.drink_name + " x" + std::to_string(order.quantity) + ": list price " +
                        amount_text(order.list_price_cents.value_or(0)) + ", charged " +
                        amount_text(order.unit_price_cents) + ". Reason: " + override.reason +
                        ". Approved by " + override.approved_by,
             .bar_id = text_or_null(order.bar_id)});
}

}  // namespace tapro
