/*
 * Answers the requests that list, create, change and delete bars, with each query limited to the
 * business of the caller's session. Update and delete look the bar up with find_bar first, which
 * refuses an unknown id. Create and update read the row back through it after writing, so the
 * answer shows what was stored.
 */
#include "bars/bars_endpoints.h"

#include "api/api_error.h"
#include "api/record_ids.h"
#include "api/routes.h"
#include "bars/bar_ids.h"
#include "http/json.h"
#include "plans/plan_limits.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxBarName = 100;
constexpr std::size_t kMaxLocation = 200;

// Reads the columns by position, so both SELECTs that feed it must keep the order id, name,
// location, created_at.
nlohmann::json bar_json(const Row& row) {
  return {{"id", row.text(0)},
          {"name", row.text(1)},
          {"location", row.is_null(2) ? nlohmann::json() : nlohmann::json(row.text(2))},
          {"created_at", row.text(3)}};
}

Row find_bar(Call& call, const std::string& id) {
  Rows rows = call.db.query(
      "SELECT id, name, location, created_at FROM bars WHERE business_id = ? AND id = ?",
      {call.session.business_id, id});
  if (rows.empty()) throw not_found("Bar " + id);
  return std::move(rows.front());
}

// An empty location is kept as null, as the bar form sends it.
Value location_of(const JsonBody& body) {
  const auto location = body.optional_text("location", kMaxLocation);
  // Blank means nothing but spaces and tabs: " " becomes null, while any other text is passed on
  // as read.
  if (!location || location->find_first_not_of(" \t") == std::string::npos) return nullptr;
  return *location;
}

// Bars created at the same time are ordered by id, so the list comes out the same on each request.
Response list_bars(Call& call) {
  nlohmann::json bars = nlohmann::json::array();
  for (const Row& row :
       call.db.query("SELECT id, name, location, created_at FROM bars WHERE business_id = ? "
                     "ORDER BY created_at, id",
                     {call.session.business_id})) {
    bars.push_back(bar_json(row));
  }
  return json_response(http::status::ok, bars);
}

Response create_bar(Call& call) {
  const JsonBody body = call.body();
  const std::string name = body.required_text("name", kMaxBarName);
  const Value location = location_of(body);
  require_room_for_one_more(call.db, call.session.business_id, PlanLimit::bars);
  const std::string id = claim_record_id(call.db, call.session.business_id, body, "bars", "bar");
  // Elsewhere a reserved id means the default bar: stored_bar_id would turn "main" into no id, so
  // records could never be stored under a real bar of that id.
  if (is_reserved_bar_id(id))
    throw bad_request("Field id may not be a reserved bar id (" + id + ")");
  call.db.execute(
      "INSERT INTO bars (business_id, id, name, location, created_at) VALUES (?, ?, ?, ?, ?)",
      {call.session.business_id, id, name, location, call.now_text()});
  return json_response(http::status::created, bar_json(find_bar(call, id)));
}

Response update_bar(Call& call) {
  const std::string id = call.path_id("id", "Bar");
  // Called only for its refusal of an unknown id, which thus comes before any complaint about the
  // body.
  find_bar(call, id);
  const JsonBody body = call.body();
  // Both columns are overwritten, so a body without a location clears the stored one.
  call.db.execute(
      "UPDATE bars SET name = ?, location = ? WHERE business_id = ? AND id = ?",
      {body.required_text("name", kMaxBarName), location_of(body), call.session.business_id, id});
  return json_response(http::status::ok, bar_json(find_bar(call, id)));
}

Response delete_bar(Call& call) {
  const std::string id = call.path_id("id", "Bar");
  // A DELETE that matches no row is no error in SQL, so this lookup is what tells the caller that
  // the bar does not exist.
  find_bar(call, id);
  call.db.execute("DELETE FROM bars WHERE business_id = ? AND id = ?",
                  {call.session.business_id, id});
  return json_response(http::status::ok, {{"message", "Bar deleted"}});
}

}  // namespace

void add_bars_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/bars", staff_list_route(context, Access::everyone(), list_bars));
  router.add(http::verb::post, "/bars", staff_route(context, Access::administrators(), create_bar));
  router.add(http::verb::put, "/bars/:id",
             staff_route(context, Access::administrators(), update_bar));
  router.add(http::verb::delete_, "/bars/:id",
             staff_route(context, Access::administrators(), delete_bar));
}

}  // namespace tapro
