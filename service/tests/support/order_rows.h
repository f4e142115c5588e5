// Seeding order lines straight into the database: the statement's head names
// the columns every seeded line gives, so later columns may stay NULL.
#pragma once

namespace tapro::testing {

inline constexpr const char* kInsertOrderRows =
    "INSERT INTO orders (business_id, id, tab_id, walk_in, drink_id, drink_name, quantity, "
    "unit_price_cents, payment_method, bar_id, created_by, created_by_name, created_at) VALUES ";

}  // namespace tapro::testing
