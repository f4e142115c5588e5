#include "businesses/business_records.h"

namespace tapro {

void insert_business(Database& database, const NewBusiness& business, const std::string& now) {
  database.execute(
      "INSERT INTO businesses (id, name, owner_email, plan_id, is_active, created_at) "
      "VALUES (?, ?, ?, ?, 1, ?)",
      {business.id, business.name,
       business.owner_email.empty() ? Value(nullptr) : Value(business.owner_email),
       business.plan_id ? Value(*business.plan_id) : Value(nullptr), now});
}

}  // namespace tapro
