/*
 * Adds lines to a tab and removes them, keeping three things in step: the orders row, the drink's
 * stock and the tab's totals. Both paths make their checks before the first of these writes, then
 * publish the change. Removal undoes an addition from the stored line, not from today's catalogue.
 */
#include "orders/tab_order_changes.h"

#include "api/api_error.h"
#include "http/json.h"
#include "idempotency/already_applied.h"
#include "orders/order_records.h"
#include "orders/sold_drinks.h"
#include "orders/supervisor_approval.h"
#include "settings/setting_values.h"

namespace tapro {
namespace {

constexpr const char* kAddPermission = "tab_add_permission";

void require_may_add(Call& call, const Tab& tab) {
  // Only the exact value "owner_only" restricts adding; under any other value everyone who reaches
  // this point may add.
  if (read_setting(call.db, call.session.business_id, kAddPermission) == "owner_only" &&
      call.session.user_id != tab.opened_by) {
    throw forbidden("Only " + tab.opened_by_name +
                    ", who opened this tab, may add items to it while tabs are owner-only");
  }
}

void require_removal_approval(Call& call) {
  // Managers return before the setting is read. For floor staff an approval is needed only while
  // the setting is exactly "true".
  if (!is_floor_staff(call.session) ||
      read_setting(call.db, call.session.business_id, "supervisorPasswordRequired") != "true") {
    return;
  }
  require_supervisor_approval(call, "Supervisor approval required");
}

// The event names the tab but carries none of its new figures.
void tab_changed(Call& call, const Tab& tab) {
  call.publish({{"type", "tab_updated"}, {"tab_id", tab.id}});
}

}  // namespace

// Covers the tab, the drink and the add permission, which adding a line reads later. A new read on
// that path can be sent ahead here too.
void read_addition_ahead(Call& call, const std::string& tab_id, const JsonBody& body) {
  read_tab_ahead(call.db, call.session.business_id, tab_id);
  read_drink_ahead(call, body);
  read_setting_ahead(call.db, call.session.business_id, kAddPermission);
}

Response add_to_tab(Call& call, const Tab& tab, const JsonBody& body) {
  // Checked before the tab's state: a line added before the tab was paid is
  // still a line of it.
  const ClaimedId id = claim_order_id(call, body, tab.id);
  // A repeated request must not take stock or raise the total again, so it answers with the stored
  // line and the tab as it stands now.
  if (id.already_applied) {
    const Order order = stored_order(call, id.id);
    return already_applied({{"message", "Already added " + order.drink_name},
                            {"order", order_json(order)},
                            {"tab", tab_json(require_tab(call, tab.id))}});
  }
  const SoldDrink drink = require_drink(call, body);
  const std::int64_t quantity = body.required_integer("quantity", 1, kMaxOrderQuantity);
  require_open(tab);
  require_may_add(call, tab);
  // First of the writes because it can still refuse: a 409 here comes before any line is stored or
  // total changed.
  take_from_stock(call, drink, quantity);
  // The price is always the catalogue's; a unit_price in the body is not read for tab lines.
  // walk_in keeps its default of false, which is what lets orders_of_tab find the line.
  Order order{.id = id.id,
              .tab_id = tab.id,
              .drink_id = drink.id,
              .drink_name = drink.name,
              .quantity = quantity,
              .unit_price_cents = drink.price_cents,
              .list_price_cents = drink.price_cents,
              .bar_id = tab.bar_id};
  insert_order(call, order);
  change_tab_totals(call, tab.id, order.line_cents(), 0);
  tab_changed(call, tab);
  // The tab as it now stands: its row was read under the write lock, so
  // nothing but this line changed it since.
  Tab added = tab;
  // Repeats on the copy what change_tab_totals was given: 3 units at 450 add 1350, so a tab at
  // 2000 is answered as 3350.
  added.total_cents += order.line_cents();
  return json_response(
      http::status::created,
      {{"message", "Added " + drink.name}, {"order", order_json(order)}, {"tab", tab_json(added)}});
}

Response remove_from_tab(Call& call, const Tab& tab, const std::string& order_id) {
  // Read before the delete, since the drink, quantity and price to give back are known only from
  // this row.
  const Order order = require_order_of_tab(call, tab.id, order_id);
  require_open(tab);
  // Comes after require_open, so an approval is not spent on a tab that can no longer change.
  require_removal_approval(call);
  return_to_stock(call, order.drink_id, order.quantity);
  // Takes off exactly what the line added, at its stored unit price, even if the drink's price has
  // changed since.
  change_tab_totals(call, tab.id, -order.line_cents(), 0);
  call.db.execute("DELETE FROM orders WHERE business_id = ? AND id = ?",
                  {call.session.business_id, order.id});
  tab_changed(call, tab);
  return json_response(http::status::ok,
                       {{"message", "Item removed"}, {"tab", tab_json(require_tab(call, tab.id))}});
}

}  // namespace tapro
