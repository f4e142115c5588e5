/*
 * Records a payment against a tab. The request's tab is looked up and the payment's id claimed
 * first; a repeated payment is answered from its stored row, and only a new one goes on to the
 * amount, method and open-tab checks. It is then inserted, added to the tab's paid sum and, when
 * that sum covers the total, closes the tab. The tab in the answer is a copy adjusted in memory,
 * so it has to mirror what the statements change.
 */
#include "payments/payments_endpoints.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/money.h"
#include "api/record_ids.h"
#include "api/routes.h"
#include "http/json.h"
#include "idempotency/already_applied.h"
#include "payments/payment_methods.h"
#include "tabs/tab_records.h"

namespace tapro {
namespace {

// An unknown tab is a 400 and not a 404, because its id comes from the body. The search is limited
// to the session's business, so another business's tab counts as unknown.
Tab tab_of_body(Call& call, const JsonBody& body) {
  auto tab =
      find_tab(call.db, call.session.business_id, body.required_text("tab_id", kMaxIdLength));
  if (!tab) throw bad_request("Field tab_id names no tab of this business");
  return std::move(*tab);
}

// Zero is refused along with negative amounts, so the smallest payment is 1 cent and a payment
// cannot lower the paid sum.
std::int64_t amount_of(const JsonBody& body) {
  const std::int64_t cents = body.required_cents("amount");
  if (cents <= 0) throw bad_request("Field amount must be more than 0");
  return cents;
}

const ClientMadeKind kPaymentsOfTabs{
    .table = "payments", .parent_column = "tab_id", .what = "payment"};

struct Payment {
  std::string id;
  std::string tab_id;
  std::int64_t amount_cents = 0;
  std::string payment_method;
  std::string created_at;
  std::string created_by;
};

nlohmann::json payment_json(const Payment& payment) {
  return {{"id", payment.id},
          {"tab_id", payment.tab_id},
          {"amount", hundredths_json(payment.amount_cents)},
          {"payment_method", payment.payment_method},
          {"created_at", payment.created_at},
          {"created_by", payment.created_by}};
}

// Call this only with an id known to be stored for the business, since rows.at(0) throws when
// nothing matches. The SELECT order must follow the field order of Payment, which is filled by
// position.
Payment stored_payment(Call& call, const std::string& id) {
  const Rows rows = call.db.query(
      "SELECT id, tab_id, amount_cents, payment_method, created_at, created_by FROM payments "
      "WHERE business_id = ? AND id = ?",
      {call.session.business_id, id});
  const Row& row = rows.at(0);
  return {row.text(0), row.text(1), row.integer(2), row.text(3), row.text(4), row.text(5)};
}

// Paying more than the balance is accepted (cash handed over); the tab closes
// as soon as its payments cover its total. A payment whose `id` the tab
// already has is answered 200 as already applied, also once the tab is paid.
Response record_payment(Call& call) {
  const JsonBody body = call.body();
  const Tab tab = tab_of_body(call, body);
  const ClaimedId id =
      claim_client_made_id(call.db, call.session.business_id, body, kPaymentsOfTabs, tab.id);
  // Returning ahead of the later checks lets a retry of the payment that closed the tab through,
  // where require_open would stop it. The answer shows the stored amount and method, not the
  // body's.
  if (id.already_applied) {
    return already_applied({{"message", "Payment already recorded"},
                            {"payment", payment_json(stored_payment(call, id.id))},
                            {"tab", tab_json(require_tab(call, tab.id))}});
  }
  const std::int64_t cents = amount_of(body);
  const auto method = optional_payment_method(body);
  if (!method) throw bad_request("Field payment_method is required");
  require_open(tab);

  // The id was claimed and the tab read under the write lock, so neither
  // statement can meet anything that refuses it, and the answer is what the
  // rows now hold.
  const Payment payment{id.id, tab.id, cents, *method, call.now_text(), call.session.user_id};
  call.db.execute_unread(
      "INSERT INTO payments (business_id, id, tab_id, amount_cents, payment_method, created_by, "
      "created_by_name, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {call.session.business_id, payment.id, payment.tab_id, payment.amount_cents,
       payment.payment_method, payment.created_by, call.session.name, payment.created_at});
  change_tab_totals(call, tab.id, 0, cents);
  // With a total of 5000 and 3000 already paid, a payment of 2000 gives 5000 >= 5000 and closes
  // the tab; one of 1999 leaves it open at 4999.
  Tab paid = tab;
  paid.paid_cents += cents;
  const bool closes = paid.paid_cents >= paid.total_cents;
  if (closes) {
    // The payment's own time is reused, so closed_at equals the created_at of the payment that
    // closed the tab.
    call.db.execute_unread(
        "UPDATE tabs SET status = 'paid', closed_at = ? WHERE business_id = ? AND id = ?",
        {payment.created_at, call.session.business_id, tab.id});
    paid.status = "paid";
    paid.closed_at = payment.created_at;
  }
  call.publish({{"type", "tab_updated"}, {"tab_id", tab.id}});
  return json_response(http::status::created,
                       {{"message", closes ? "Payment recorded - tab closed" : "Payment recorded"},
                        {"payment", payment_json(payment)},
                        {"tab", tab_json(paid)}});
}

}  // namespace

void add_payments_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::post, "/payments",
             staff_route(context, Access::everyone(), record_payment, [](Call& call) {
               // Uses the same field and length limit as tab_of_body, so the tab read ahead is the
               // one record_payment looks up.
               read_tab_ahead(call.db, call.session.business_id,
                              call.body().required_text("tab_id", kMaxIdLength));
             }));
}

}  // namespace tapro
