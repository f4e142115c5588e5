/*
 * Fills a new demo business with a menu, some customers and one open tab. The steps of
 * seed_demo_floor depend on each other: add_menu returns the drink ids by name, add_regulars the
 * customer ids in list order, and open_round uses both to write the tab and its orders. Nothing
 * here looks for rows that already exist, so it is meant to run once for a business.
 */
#include "demo/demo_floor.h"

#include <cstdint>
#include <map>
#include <vector>

#include "api/ids.h"
#include "drinks/drink_records.h"

namespace tapro {
namespace {

// The name is also the key by which price_of and open_round find a drink, so names on the menu
// must differ. Prices are whole cents.
struct MenuDrink {
  const char* name;
  const char* category;
  const char* icon;
  std::int64_t price_cents;
  // EAN-13 in the 200 range, which shops keep for their own labels.
  const char* barcode;
};

// The last digit of a barcode is its EAN-13 check digit, so a new drink needs a matching one: for
// 200000000001 the weighted sum is 2 + 3 × 1 = 5, and 5 more make 10, which gives 5.
constexpr MenuDrink kMenu[]{
    {"House Lager", "Beer", "🍺", 450, "2000000000015"},
    {"Pale Ale", "Beer", "🍺", 500, "2000000000022"},
    {"Stout", "Beer", "🍺", 520, "2000000000039"},
    {"House Red", "Wine", "🍷", 600, "2000000000046"},
    {"House White", "Wine", "🥂", 600, "2000000000053"},
    {"Prosecco", "Wine", "🥂", 750, "2000000000060"},
    {"Gin & Tonic", "Spirits", "🍸", 800, "2000000000077"},
    {"Whisky", "Spirits", "🥃", 700, "2000000000084"},
    {"Rum & Cola", "Spirits", "🍹", 750, "2000000000091"},
    {"Vodka Shot", "Spirits", "🥃", 400, "2000000000107"},
    {"Cola", "Soft drinks", "🥤", 300, "2000000000114"},
    {"Orange Juice", "Soft drinks", "🧃", 300, "2000000000121"},
    {"Sparkling Water", "Soft drinks", "💧", 250, "2000000000138"},
};

// Each drink starts with this many; the open round then takes its share, leaving House Lager at 46
// and Cola at 47.
constexpr std::int64_t kStartingStock = 48;
constexpr const char* kRegulars[]{"Sam (bartender)", "Jordan (waiter)", "Maria (waiter)"};
constexpr std::int64_t kRegularTrust = 5;
constexpr std::int64_t kRegularLimitCents = 10000;

// The drink must be a name from kMenu, spelled the same way.
struct RoundLine {
  const char* drink;
  std::int64_t quantity;
};
constexpr RoundLine kOpenRound[]{{"House Lager", 2}, {"Cola", 1}};

// The menu's drink ids by name, for the tab's lines.
std::map<std::string, std::string> add_menu(Database& database, const std::string& business_id,
                                            const std::string& now) {
  std::map<std::string, std::string> ids;
  for (const MenuDrink& drink : kMenu) {
    const std::string id = new_uuid();
    insert_drink(database, business_id,
                 {id, nullptr, drink.name, drink.price_cents, std::string(drink.category),
                  kStartingStock, std::string(drink.barcode), std::string(drink.icon), nullptr},
                 now);
    // Keyed by name because the ids are made afresh and kOpenRound can only refer to a drink by
    // its name.
    ids.emplace(drink.name, id);
  }
  return ids;
}

std::vector<std::string> add_regulars(Database& database, const std::string& business_id,
                                      const std::string& now) {
  std::vector<std::string> ids;
  for (const char* name : kRegulars) {
    // Added in the order of kRegulars, which seed_demo_floor relies on when it picks a customer by
    // index.
    ids.push_back(new_uuid());
    database.execute(
        "INSERT INTO customers (business_id, id, name, email, phone, trust_level, "
        "max_unpaid_limit_cents, created_at) VALUES (?, ?, ?, NULL, NULL, ?, ?, ?)",
        {business_id, ids.back(), std::string(name), kRegularTrust, kRegularLimitCents, now});
  }
  return ids;
}

std::int64_t price_of(const std::string& name) {
  for (const MenuDrink& drink : kMenu) {
    // One side is a std::string, so this compares the text and not the pointers.
    if (drink.name == name) return drink.price_cents;
  }
  // Reached only for a name that is not on the menu; open_round then stops at drink_ids.at.
  return 0;
}

void open_round(Database& database, const std::string& business_id, const std::string& customer_id,
                const std::map<std::string, std::string>& drink_ids, const DemoOpener& opener,
                const std::string& now) {
  const std::string tab_id = new_uuid();
  std::int64_t total_cents = 0;
  // The tab stores its total, which must equal the sum of its orders: 2 × 450 + 1 × 300 = 1200
  // cents.
  for (const RoundLine& line : kOpenRound) total_cents += price_of(line.drink) * line.quantity;
  // The tab goes in before its orders, which carry its id.
  database.execute(
      "INSERT INTO tabs (business_id, id, customer_id, bar_id, status, opened_at, opened_by, "
      "opened_by_name, pinned, total_cents, paid_cents, closed_at) "
      "VALUES (?, ?, ?, NULL, 'open', ?, ?, ?, 0, ?, 0, NULL)",
      {business_id, tab_id, customer_id, now, opener.user_id, opener.name, total_cents});
  for (const RoundLine& line : kOpenRound) {
    // Throws std::out_of_range for a name that add_menu did not enter.
    const std::string& drink_id = drink_ids.at(line.drink);
    // The order holds its own copy of the drink's name and unit price, so a later change to the
    // drinks row does not alter it.
    database.execute(
        "INSERT INTO orders (business_id, id, tab_id, walk_in, drink_id, drink_name, quantity, "
        "unit_price_cents, payment_method, bar_id, created_by, created_by_name, created_at) "
        "VALUES (?, ?, ?, 0, ?, ?, ?, ?, NULL, NULL, ?, ?, ?)",
        {business_id, new_uuid(), tab_id, drink_id, std::string(line.drink), line.quantity,
         price_of(line.drink), opener.user_id, opener.name, now});
    // What is on a tab has left the shelf.
    database.execute("UPDATE drinks SET stock = stock - ? WHERE business_id = ? AND id = ?",
                     {line.quantity, business_id, drink_id});
  }
}

}  // namespace

void seed_demo_floor(Database& database, const std::string& business_id, const DemoOpener& opener,
                     TimePoint now) {
  // One timestamp serves all the rows, so the drinks, customers, tab and orders share the same
  // time.
  const std::string at = iso_time(now);
  const auto drink_ids = add_menu(database, business_id, at);
  const auto regulars = add_regulars(database, business_id, at);
  // Index 1 is the second entry of kRegulars: reordering that list gives the tab to someone else,
  // and cutting it to one entry makes at() throw.
  open_round(database, business_id, regulars.at(1), drink_ids, opener, at);
}

}  // namespace tapro
