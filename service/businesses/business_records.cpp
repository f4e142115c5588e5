#include "businesses/business_records.h"

namespace tapro {

void insert_business(Database& database, const NewBusiness& business, const std::string& now) {
  database.execute(
      "INSERT INTO businesses (id, name, owner_email, plan_id, is_active, created_at) "
      "VALUES (?, ?, ?, ?, 1, ?)",
      {business.id, business.name,
       business.owner_email.empty() ? Value(nullptr) : Value(business.owner_email),
       business.plan_id ? Value(*business.plan_id) : Value(nullptr), now});
  // The screens show the name from the business's settings, where its owner can change it.
  database.execute("INSERT INTO settings (business_id, setting_key, value) VALUES (?, ?, ?)",
                   {business.id, std::string("businessName"), business.name});
}

}  // namespace tapro
