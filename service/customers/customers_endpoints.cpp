#include "customers/customers_endpoints.h"

#include "api/api_error.h"
#include "api/nullable_text.h"
#include "api/record_ids.h"
#include "api/routes.h"
#include "api/row_json.h"
#include "http/json.h"
#include "idempotency/already_applied.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxCustomerName = 100;
constexpr std::size_t kMaxEmail = 254;
constexpr std::size_t kMaxPhone = 50;
constexpr std::int64_t kLowestTrust = 1;
constexpr std::int64_t kHighestTrust = 10;
constexpr std::int64_t kDefaultLimitCents = 10000;

// A customer belongs to no other record.
const ClientMadeKind kCustomers{.table = "customers", .parent_column = "", .what = "customer"};

constexpr std::string_view kCustomerColumns =
    "id, name, email, phone, trust_level, max_unpaid_limit_cents, created_at";

// A customer's JSON fields, from a row of kCustomerColumns.
constexpr RowField kCustomerFields[]{
    {"created_at", 6, FieldKind::text},
    {"email", 2, FieldKind::nullable_text},
    {"id", 0, FieldKind::text},
    {"max_unpaid_limit", 5, FieldKind::money},
    {"name", 1, FieldKind::text},
    {"phone", 3, FieldKind::nullable_text},
    {"trust_level", 4, FieldKind::integer},
};

nlohmann::json customer_json(const Row& row) { return row_json(row, kCustomerFields); }

Row find_customer(Call& call, const std::string& id) {
  Rows rows = call.db.query(
      sql_of({"SELECT ", kCustomerColumns, " FROM customers WHERE business_id = ? AND id = ?"}),
      {call.session.business_id, id});
  if (rows.empty()) throw not_found("Customer " + id);
  return std::move(rows.front());
}

// The five fields of the customer form; a field left out takes its default.
// An empty phone stays empty: the form sends "" and the quick add null.
struct CustomerFields {
  std::string name;
  Value email;
  Value phone;
  std::int64_t trust_level;
  std::int64_t max_unpaid_limit_cents;

  static CustomerFields read(const JsonBody& body) {
    return {
        body.required_text("name", kMaxCustomerName),
        text_or_null(body.optional_text("email", kMaxEmail)),
        text_or_null(body.optional_text("phone", kMaxPhone)),
        body.optional_integer("trust_level", kLowestTrust, kHighestTrust).value_or(kLowestTrust),
        body.optional_cents("max_unpaid_limit").value_or(kDefaultLimitCents)};
  }
};

Response list_customers(Call& call) {
  return row_list_response(call.db.query(sql_of({"SELECT ", kCustomerColumns,
                                                 " FROM customers WHERE business_id = ? "
                                                 "ORDER BY created_at, id"}),
                                         {call.session.business_id}),
                           kCustomerFields);
}

// A customer whose `id` the business already holds (a quick add replayed by
// the till, or a backup restored twice) is answered 200 as already applied.
Response create_customer(Call& call) {
  const JsonBody body = call.body();
  const ClaimedId id =
      claim_client_made_id(call.db, call.session.business_id, body, kCustomers, "");
  if (id.already_applied) return already_applied(customer_json(find_customer(call, id.id)));
  const CustomerFields fields = CustomerFields::read(body);
  call.db.execute(
      "INSERT INTO customers (business_id, id, name, email, phone, trust_level, "
      "max_unpaid_limit_cents, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {call.session.business_id, id.id, fields.name, fields.email, fields.phone, fields.trust_level,
       fields.max_unpaid_limit_cents, call.now_text()});
  return json_response(http::status::created, customer_json(find_customer(call, id.id)));
}

Response update_customer(Call& call) {
  const std::string id = call.path_id("id", "Customer");
  find_customer(call, id);
  const CustomerFields fields = CustomerFields::read(call.body());
  call.db.execute(
      "UPDATE customers SET name = ?, email = ?, phone = ?, trust_level = ?, "
      "max_unpaid_limit_cents = ? WHERE business_id = ? AND id = ?",
      {fields.name, fields.email, fields.phone, fields.trust_level, fields.max_unpaid_limit_cents,
       call.session.business_id, id});
  return json_response(http::status::ok, customer_json(find_customer(call, id)));
}

// Closed tabs keep the customer's id as history; an open tab would lose its
// owner, so it must be paid or moved first.
Response delete_customer(Call& call) {
  const std::string id = call.path_id("id", "Customer");
  const Row customer = find_customer(call, id);
  if (!call.db
           .query(
               "SELECT 1 FROM tabs WHERE business_id = ? AND customer_id = ? AND status = 'open'",
               {call.session.business_id, id})
           .empty()) {
    throw conflict(customer.text(1) + " has an open tab; close it before deleting the customer");
  }
  call.db.execute("DELETE FROM customers WHERE business_id = ? AND id = ?",
                  {call.session.business_id, id});
  return json_response(http::status::ok, {{"message", "Customer deleted"}});
}

}  // namespace

void add_customers_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/customers",
             staff_list_route(context, Access::everyone(), list_customers));
  // The tab modal's quick add is open to every role.
  router.add(http::verb::post, "/customers",
             staff_route(context, Access::everyone(), create_customer));
  router.add(http::verb::put, "/customers/:id",
             staff_route(context, Access::administrators(), update_customer));
  router.add(http::verb::delete_, "/customers/:id",
             staff_route(context, Access::administrators(), delete_customer));
}

}  // namespace tapro
