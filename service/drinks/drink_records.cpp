#include "drinks/drink_records.h"

#include "api/api_error.h"
#include "api/money.h"
#include "api/nullable_text.h"
#include "plans/plan_limits.h"

namespace tapro {

nlohmann::json drink_json(const Row& row) {
  return {{"id", row.text(0)},
          {"name", row.text(1)},
          {"price", hundredths_json(row.integer(2))},
          {"category", text_or_null_json(row.optional_text(3))},
          {"stock", row.integer(4)},
          {"barcode", text_or_null_json(row.optional_text(5))},
          {"icon", text_or_null_json(row.optional_text(6))},
          {"warehouse_id", text_or_null_json(row.optional_text(7))},
          {"bar_id", text_or_null_json(row.optional_text(8))},
          {"created_at", row.text(9)}};
}

Row find_drink(Database& database, const std::string& business_id, const std::string& id) {
  Rows rows = database.query(
      sql_of({"SELECT ", kDrinkColumns, " FROM drinks WHERE business_id = ? AND id = ?"}),
      {business_id, id});
  if (rows.empty()) throw not_found("Drink " + id);
  return std::move(rows.front());
}

void insert_drink(Database& database, const std::string& business_id, const NewDrink& drink,
                  const std::string& now) {
  require_room_for_one_more(database, business_id, PlanLimit::drinks);
  database.execute(
      "INSERT INTO drinks (business_id, id, bar_id, name, price_cents, category, stock, barcode, "
      "icon, warehouse_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {business_id, drink.id, drink.bar_id, drink.name, drink.price_cents, drink.category,
       drink.stock, drink.barcode, drink.icon, drink.warehouse_id, now});
}

}  // namespace tapro
