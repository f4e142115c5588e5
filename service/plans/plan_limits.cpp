#include "plans/plan_limits.h"

#include "api/api_error.h"

namespace tapro {
namespace {

constexpr std::int64_t kUnlimited = 999;

}  // namespace

void require_room_for_one_more(Database& database, const std::string& business_id,
                               PlanLimit limit) {
  const bool bars = limit == PlanLimit::bars;
  const Rows plan = database.query(
      bars ? "SELECT p.max_bars FROM plans p JOIN businesses b ON b.plan_id = p.id WHERE b.id = ?"
           : "SELECT p.max_users FROM plans p JOIN businesses b ON b.plan_id = p.id WHERE b.id = ?",
      {business_id});
  if (plan.empty()) return;
  const std::int64_t maximum = plan.front().integer(0);
  if (maximum >= kUnlimited) return;
  const std::int64_t count = database
                                 .query(bars ? "SELECT COUNT(*) FROM bars WHERE business_id = ?"
                                             : "SELECT COUNT(*) FROM users WHERE business_id = ?",
                                        {business_id})
                                 .front()
                                 .integer(0);
  if (count >= maximum) {
    const std::string what = bars ? "bars" : "users";
    throw forbidden("Your plan allows at most " + std::to_string(maximum) + " " + what + " (max_" +
                    what + "); ask the operator for a larger plan");
  }
}

}  // namespace tapro
