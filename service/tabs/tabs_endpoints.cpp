#include "tabs/tabs_endpoints.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/routes.h"
#include "http/json.h"
#include "tabs/tab_list.h"
#include "tabs/tab_opening.h"
#include "tabs/tab_records.h"
#include "tabs/tab_restore.h"

namespace tapro {
namespace {

Response open_customer_tab(Call& call) {
  return open_tab(call, call.path_id("id", "Customer"), call.body());
}

// A body holding `tab` is a tab list element of a backup being restored; any
// other body is a tab opening that the client queued offline and replays.
Response create_tab(Call& call) {
  const JsonBody body = call.body();
  if (!body.has("tab"))
    return open_tab(call, body.required_text("customer_id", kMaxIdLength), body);
  if (call.session.role != Role::admin) {
    throw forbidden("Only an administrator may restore tabs from a backup");
  }
  return restore_tab(call, body);
}

Response update_tab(Call& call) {
  const std::string id = call.path_id("id", "Tab");
  require_tab(call, id);
  const auto pinned = call.body().optional_bool("pinned");
  if (!pinned) throw bad_request("Field pinned is required");
  call.db.execute("UPDATE tabs SET pinned = ? WHERE business_id = ? AND id = ?",
                  {std::int64_t{*pinned}, call.session.business_id, id});
  call.publish({{"type", "tab_updated"}, {"tab_id", id}});
  return json_response(http::status::ok, tab_json(require_tab(call, id)));
}

// The tab's orders and payments stay as sales history; a restore re-creates
// the tab under the same id.
Response delete_tab(Call& call) {
  const std::string id = call.path_id("id", "Tab");
  require_tab(call, id);
  call.db.execute("DELETE FROM tabs WHERE business_id = ? AND id = ?",
                  {call.session.business_id, id});
  call.publish({{"type", "tab_deleted"}, {"tab_id", id}});
  return json_response(http::status::ok, {{"message", "Tab deleted"}});
}

}  // namespace

void add_tabs_endpoints(Router& router, ServiceContext& context) {
  // Paid tabs leave the list a day after they were paid: its tag changes
  // every minute too.
  router.add(http::verb::get, "/tabs",
             staff_list_route(context, Access::everyone(), list_tabs, std::chrono::minutes(1)));
  router.add(http::verb::post, "/tabs", staff_route(context, Access::everyone(), create_tab));
  router.add(http::verb::put, "/tabs/:id", staff_route(context, Access::everyone(), update_tab));
  router.add(http::verb::delete_, "/tabs/:id",
             staff_route(context, Access::administrators(), delete_tab));
  router.add(http::verb::post, "/customers/:id/open-tab",
             staff_route(context, Access::everyone(), open_customer_tab, [](Call& call) {
               read_opening_ahead(call, call.path_id("id", "Customer"));
             }));
}

}  // namespace tapro
