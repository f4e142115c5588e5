/*
 * Reads one drink and adds one, both within a single business, so an id that belongs to another
 * business is answered as not found.
 */
#include "drinks/drink_records.h"

#include "api/api_error.h"
#include "plans/plan_limits.h"

namespace tapro {

Row find_drink(Database& database, const std::string& business_id, const std::string& id) {
  Rows rows = database.query(
      sql_of({"SELECT ", kDrinkColumns, " FROM drinks WHERE business_id = ? AND id = ?"}),
      {business_id, id});
  if (rows.empty()) throw not_found("Drink " + id);
  return std::move(rows.front());
}

void insert_drink(Database& database, const std::string& business_id, const NewDrink& drink,
                  const std::string& now) {
  // This check throws when the plan has no room left, so it has to come before the insert; then no
  // row is written.
  require_room_for_one_more(database, business_id, PlanLimit::drinks);
  database.execute(
      "INSERT INTO drinks (business_id, id, bar_id, name, price_cents, category, stock, barcode, "
      "icon, warehouse_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {business_id, drink.id, drink.bar_id, drink.name, drink.price_cents, drink.category,
       drink.stock, drink.barcode, drink.icon, drink.warehouse_id, now});
}

}  // namespace tapro
