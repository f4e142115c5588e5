// Drink records as the drinks endpoints and the warehouse's transfers read
// and write them. Stock is whole units; a drink without a bar_id belongs to
// the business's main catalogue.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "api/row_json.h"
#include "store/database.h"

namespace tapro {

constexpr std::int64_t kMaxDrinkStock = 1'000'000'000;

// The columns kDrinkFields reads, in their order.
constexpr std::string_view kDrinkColumns =
    "id, name, price_cents, category, stock, barcode, icon, warehouse_id, bar_id, created_at";

// A drink's JSON fields, from a row of kDrinkColumns.
constexpr RowField kDrinkFields[]{
    {"bar_id", 8, FieldKind::nullable_text},
    {"barcode", 5, FieldKind::nullable_text},
    {"category", 3, FieldKind::nullable_text},
    {"created_at", 9, FieldKind::text},
    {"icon", 6, FieldKind::nullable_text},
    {"id", 0, FieldKind::text},
    {"name", 1, FieldKind::text},
    {"price", 2, FieldKind::money},
    {"stock", 4, FieldKind::integer},
    {"warehouse_id", 7, FieldKind::nullable_text},
};

inline nlohmann::json drink_json(const Row& row) { return row_json(row, kDrinkFields); }

// The drink `id` of the business; a 404 otherwise.
Row find_drink(Database& database, const std::string& business_id, const std::string& id);

struct NewDrink {
  std::string id;
  Value bar_id;
  std::string name;
  std::int64_t price_cents;
  Value category;
  std::int64_t stock;
  Value barcode;
  Value icon;
  Value warehouse_id;
};

// Adds the drink within the plan's max_drinks (a 403 beyond it).
void insert_drink(Database& database, const std::string& business_id, const NewDrink& drink,
                  const std::string& now);

}  // namespace tapro
