#include "payments/payments_endpoints.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/money.h"
#include "api/routes.h"
#include "http/json.h"
#include "payments/payment_methods.h"
#include "tabs/tab_records.h"

namespace tapro {
namespace {

Tab tab_of_body(Call& call, const JsonBody& body) {
  auto tab =
      find_tab(call.db, call.session.business_id, body.required_text("tab_id", kMaxIdLength));
  if (!tab) throw bad_request("Field tab_id names no tab of this business");
  return std::move(*tab);
}

std::int64_t amount_of(const JsonBody& body) {
  const std::int64_t cents = body.required_cents("amount");
  if (cents <= 0) throw bad_request("Field amount must be more than 0");
  return cents;
}

// Paying more than the balance is accepted (cash handed over); the tab closes
// as soon as its payments cover its total.
Response record_payment(Call& call) {
  const JsonBody body = call.body();
  const Tab tab = tab_of_body(call, body);
  const std::int64_t cents = amount_of(body);
  const auto method = optional_payment_method(body);
  if (!method) throw bad_request("Field payment_method is required");
  require_open(tab);

  const std::string id = new_uuid();
  const std::string now = call.now_text();
  call.db.execute(
      "INSERT INTO payments (business_id, id, tab_id, amount_cents, payment_method, created_by, "
      "created_by_name, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {call.session.business_id, id, tab.id, cents, *method, call.session.user_id,
       call.session.name, now});
  change_tab_totals(call, tab.id, 0, cents);
  const bool closes = tab.paid_cents + cents >= tab.total_cents;
  if (closes) {
    call.db.execute(
        "UPDATE tabs SET status = 'paid', closed_at = ? WHERE business_id = ? AND id = ?",
        {now, call.session.business_id, tab.id});
  }
  call.publish({{"type", "tab_updated"}, {"tab_id", tab.id}});
  return json_response(http::status::created,
                       {{"message", closes ? "Payment recorded - tab closed" : "Payment recorded"},
                        {"payment",
                         {{"id", id},
                          {"tab_id", tab.id},
                          {"amount", hundredths_json(cents)},
                          {"payment_method", *method},
                          {"created_at", now},
                          {"created_by", call.session.user_id}}},
                        {"tab", tab_json(require_tab(call, tab.id))}});
}

}  // namespace

void add_payments_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::post, "/payments",
             staff_route(context, Access::everyone(), record_payment));
}

}  // namespace tapro
