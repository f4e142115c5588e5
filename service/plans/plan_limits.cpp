/*
 * Checks a business's row count against the cap in its plan before another bar, user or drink is
 * added. The limit selects a fixed column and table name, which are joined into the SQL because
 * names cannot be bound as parameters; the business id is bound.
 */
#include "plans/plan_limits.h"

#include "api/api_error.h"

namespace tapro {
namespace {

// A maximum of 999 or more skips the count, so 998 is the highest cap that is enforced.
constexpr std::int64_t kUnlimited = 999;

// The plan column that caps a limit and the table it counts.
struct LimitTable {
  const char* column;
  const char* records;
};

const LimitTable& table_of(PlanLimit limit) {
  static const LimitTable bars{"max_bars", "bars"}, users{"max_users", "users"},
      drinks{"max_drinks", "drinks"};
  switch (limit) {
    case PlanLimit::bars:
      return bars;
    case PlanLimit::users:
      return users;
    case PlanLimit::drinks:
      return drinks;
  }
  return bars;
}

}  // namespace

void require_room_for_one_more(Database& database, const std::string& business_id,
                               PlanLimit limit) {
  const LimitTable& table = table_of(limit);
  // The plan's is_deleted is not looked at, so a plan removed from the catalogue still caps the
  // businesses on it.
  const Rows plan = database.query(std::string("SELECT p.") + table.column +
                                       " FROM plans p JOIN businesses b ON b.plan_id = p.id "
                                       "WHERE b.id = ?",
                                   {business_id});
  if (plan.empty()) return;
  const std::int64_t maximum = plan.front().integer(0);
  if (maximum >= kUnlimited) return;
  const std::int64_t count =
      database
          .query(std::string("SELECT COUNT(*) FROM ") + table.records + " WHERE business_id = ?",
                 {business_id})
          .front()
          .integer(0);
  // Equality already refuses, so this must run before the insert: with a maximum of 3, a count of
  // 2 passes and a count of 3 throws.
  if (count >= maximum) {
    throw forbidden("Your plan allows at most " + std::to_string(maximum) + " " + table.records +
                    " (" + table.column + "); ask the operator for a larger plan");
  }
}

}  // namespace tapro
