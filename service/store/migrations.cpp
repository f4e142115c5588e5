#include "store/migrations.h"

#include <array>
#include <string_view>

namespace tapro {
namespace {

// Each step is a list of statements. Money is integer hundredths, ids are
// UUID text, times are UTC ISO 8601 text with a 'T' (so they sort as text),
// booleans are 0/1 integers: all of it means the same on SQLite and PostgreSQL.
const std::array<std::vector<std::string_view>, 10> kSteps{{
    {
        R"(CREATE TABLE plans (
             id TEXT PRIMARY KEY,
             name TEXT NOT NULL,
             price_cents INTEGER NOT NULL,
             billing_period TEXT NOT NULL,
             max_bars INTEGER NOT NULL,
             max_users INTEGER NOT NULL,
             max_drinks INTEGER NOT NULL,
             is_active INTEGER NOT NULL,
             is_deleted INTEGER NOT NULL,
             created_at TEXT NOT NULL))",
        R"(CREATE TABLE businesses (
             id TEXT PRIMARY KEY,
             name TEXT NOT NULL,
             owner_email TEXT,
             plan_id TEXT,
             is_active INTEGER NOT NULL,
             created_at TEXT NOT NULL))",
        R"(CREATE TABLE users (
             id TEXT PRIMARY KEY,
             business_id TEXT NOT NULL REFERENCES businesses(id),
             name TEXT NOT NULL,
             username TEXT NOT NULL UNIQUE,
             email TEXT,
             role TEXT NOT NULL,
             password_hash TEXT NOT NULL,
             created_at TEXT NOT NULL))",
        "CREATE INDEX users_by_business ON users (business_id, created_at)",
        R"(CREATE TABLE sessions (
             token_hash TEXT PRIMARY KEY,
             kind TEXT NOT NULL,
             user_id TEXT NOT NULL,
             business_id TEXT NOT NULL,
             expires_at TEXT NOT NULL))",
        "CREATE INDEX sessions_by_user ON sessions (user_id)",
        "CREATE INDEX sessions_by_business ON sessions (business_id)",
        R"(CREATE TABLE bars (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             name TEXT NOT NULL,
             location TEXT,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        R"(CREATE TABLE settings (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             setting_key TEXT NOT NULL,
             value TEXT NOT NULL,
             PRIMARY KEY (business_id, setting_key)))",
        R"(CREATE TABLE supervisor_passwords (
             business_id TEXT PRIMARY KEY REFERENCES businesses(id),
             password_hash TEXT NOT NULL))",
        R"(CREATE TABLE approvals (
             token_hash TEXT PRIMARY KEY,
             business_id TEXT NOT NULL,
             expires_at TEXT NOT NULL))",
        R"(CREATE TABLE audit_logs (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             user_id TEXT NOT NULL,
             user_name TEXT NOT NULL,
             action TEXT NOT NULL,
             entity_type TEXT NOT NULL,
             entity_id TEXT NOT NULL,
             details TEXT NOT NULL,
             bar_id TEXT,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        "CREATE INDEX audit_logs_by_time ON audit_logs (business_id, created_at, id)",
        "CREATE INDEX audit_logs_by_bar ON audit_logs (business_id, bar_id, created_at, id)",
        R"(CREATE TABLE idempotent_answers (
             business_id TEXT NOT NULL,
             idempotency_key TEXT NOT NULL,
             method TEXT NOT NULL,
             path TEXT NOT NULL,
             status INTEGER NOT NULL,
             body TEXT NOT NULL,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, idempotency_key)))",
        "CREATE INDEX idempotent_answers_by_time ON idempotent_answers (business_id, created_at)",
        R"(CREATE TABLE operators (
             id TEXT PRIMARY KEY,
             username TEXT NOT NULL UNIQUE,
             password_hash TEXT NOT NULL,
             created_at TEXT NOT NULL))",
        R"(CREATE TABLE operator_sessions (
             token_hash TEXT PRIMARY KEY,
             operator_id TEXT NOT NULL,
             expires_at TEXT NOT NULL))",
    },
    // The counter: customers (the staff who own tabs), drinks, tabs with
    // their orders and payments, walk-in order lines, the warehouse and its
    // movements. Tab totals are kept on the tab and changed in the same
    // transaction as the orders and payments they sum, so a restored tab
    // keeps its totals without its orders. Warehouse quantities are
    // hundredths (the store room counts 2.5 cases); bar stock is whole units.
    {
        R"(CREATE TABLE customers (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             name TEXT NOT NULL,
             email TEXT,
             phone TEXT,
             trust_level INTEGER NOT NULL,
             max_unpaid_limit_cents INTEGER NOT NULL,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        "CREATE INDEX customers_by_time ON customers (business_id, created_at, id)",
        R"(CREATE TABLE drinks (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             bar_id TEXT,
             name TEXT NOT NULL,
             price_cents INTEGER NOT NULL,
             category TEXT,
             stock INTEGER NOT NULL,
             barcode TEXT,
             icon TEXT,
             warehouse_id TEXT,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        "CREATE INDEX drinks_by_bar ON drinks (business_id, bar_id, created_at, id)",
        "CREATE INDEX drinks_by_warehouse_item ON drinks (business_id, warehouse_id)",
        R"(CREATE TABLE tabs (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             customer_id TEXT NOT NULL,
             bar_id TEXT,
             status TEXT NOT NULL,
             opened_at TEXT NOT NULL,
             opened_by TEXT NOT NULL,
             opened_by_name TEXT NOT NULL,
             pinned INTEGER NOT NULL,
             total_cents INTEGER NOT NULL,
             paid_cents INTEGER NOT NULL,
             closed_at TEXT,
             PRIMARY KEY (business_id, id)))",
        // Two terminals opening a tab for one customer on one UTC date get
        // one tab: the second insert breaks this rule and becomes a 409.
        R"(CREATE UNIQUE INDEX tabs_one_open_per_customer_and_day
             ON tabs (business_id, customer_id, substr(opened_at, 1, 10)) WHERE status = 'open')",
        "CREATE INDEX tabs_by_status ON tabs (business_id, status, opened_at)",
        "CREATE INDEX tabs_by_customer ON tabs (business_id, customer_id)",
        "CREATE INDEX tabs_by_opener ON tabs (business_id, opened_by, opened_at)",
        "CREATE INDEX tabs_by_closing ON tabs (business_id, closed_at)",
        "CREATE INDEX tabs_by_opener_for_reports ON tabs (business_id, opened_by, id)",
        "CREATE INDEX tabs_by_owner_for_reports ON tabs (business_id, customer_id, id)",
        // One line per add (tab orders) or per cart line (walk-in sales, whose
        // tab_id is the client's "walk-in-..." text and walk_in is 1).
        // unit_price_cents is the price of one unit when the line was made.
        R"(CREATE TABLE orders (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             tab_id TEXT NOT NULL,
             walk_in INTEGER NOT NULL,
             drink_id TEXT NOT NULL,
             drink_name TEXT NOT NULL,
             quantity INTEGER NOT NULL,
             unit_price_cents INTEGER NOT NULL,
             payment_method TEXT,
             bar_id TEXT,
             created_by TEXT NOT NULL,
             created_by_name TEXT NOT NULL,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        "CREATE INDEX orders_by_tab ON orders (business_id, tab_id, created_at)",
        "CREATE INDEX orders_by_drink ON orders (business_id, drink_id, quantity)",
        "CREATE INDEX orders_by_time ON orders (business_id, created_at)",
        // The reports read their sums from these alone, never from the rows;
        // walk_in is repeated as a column so SQLite sees them as covering.
        R"(CREATE INDEX orders_on_tabs_for_reports ON orders
             (business_id, tab_id, created_at, quantity, unit_price_cents, walk_in)
             WHERE walk_in = 0)",
        R"(CREATE INDEX orders_walk_in_for_reports ON orders
             (business_id, created_by, created_at, quantity, unit_price_cents, walk_in)
             WHERE walk_in = 1)",
        R"(CREATE INDEX orders_by_drink_name_for_reports ON orders
             (business_id, drink_name, bar_id, quantity, unit_price_cents))",
        R"(CREATE TABLE payments (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             tab_id TEXT NOT NULL,
             amount_cents INTEGER NOT NULL,
             payment_method TEXT NOT NULL,
             created_by TEXT NOT NULL,
             created_by_name TEXT NOT NULL,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        "CREATE INDEX payments_by_tab ON payments (business_id, tab_id)",
        "CREATE INDEX payments_by_time ON payments (business_id, created_at)",
        R"(CREATE TABLE warehouse_items (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             name TEXT NOT NULL,
             category TEXT,
             unit TEXT,
             current_stock_hundredths INTEGER NOT NULL,
             min_stock_level_hundredths INTEGER NOT NULL,
             cost_per_unit_cents INTEGER NOT NULL,
             selling_price_cents INTEGER NOT NULL,
             supplier TEXT,
             icon TEXT NOT NULL,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        "CREATE INDEX warehouse_items_by_time ON warehouse_items (business_id, created_at, id)",
        R"(CREATE TABLE stock_transfers (
             business_id TEXT NOT NULL REFERENCES businesses(id),
             id TEXT NOT NULL,
             warehouse_item_id TEXT NOT NULL,
             item_name TEXT NOT NULL,
             transfer_type TEXT NOT NULL,
             quantity_hundredths INTEGER NOT NULL,
             bar_id TEXT,
             drink_id TEXT,
             notes TEXT,
             created_by TEXT NOT NULL,
             created_by_name TEXT NOT NULL,
             created_at TEXT NOT NULL,
             PRIMARY KEY (business_id, id)))",
        "CREATE INDEX stock_transfers_by_time ON stock_transfers (business_id, created_at, id)",
        "CREATE INDEX stock_transfers_by_drink ON stock_transfers (business_id, drink_id)",
    },
    // The records a till creates with ids of its own: a create looks its id
    // up in every business, and these keys start with the business.
    {
        "CREATE INDEX customers_by_id ON customers (id)",
        "CREATE INDEX tabs_by_id ON tabs (id)",
        "CREATE INDEX orders_by_id ON orders (id)",
        "CREATE INDEX payments_by_id ON payments (id)",
    },
    // The takings and the end of day read their sums over a time range from
    // these alone, never from the rows.
    {
        R"(CREATE INDEX payments_for_takings ON payments
             (business_id, created_at, payment_method, amount_cents, tab_id, created_by,
              created_by_name))",
        R"(CREATE INDEX orders_walk_in_for_takings ON orders
             (business_id, created_at, payment_method, tab_id, bar_id, quantity,
              unit_price_cents, created_by, created_by_name, walk_in)
             WHERE walk_in = 1)",
    },
    // Both tokens of one sign-in share its id, so signing out or changing a
    // password ends whole sign-ins. A kept answer belongs to the user who made
    // the write and to its body, so nobody else replays it with the same key.
    {
        "ALTER TABLE sessions ADD COLUMN sign_in_id TEXT",
        "CREATE INDEX sessions_by_sign_in ON sessions (sign_in_id)",
        "ALTER TABLE idempotent_answers ADD COLUMN user_id TEXT",
        "ALTER TABLE idempotent_answers ADD COLUMN request_hash TEXT",
    },
    // Every insert writes each index of its table, so only indexes a query
    // reads stay. The orders of a tab are read from
    // orders_on_tabs_for_reports, a customer's tabs from
    // tabs_by_owner_for_reports (whose first columns tabs_by_customer
    // repeated), and expired kept answers are swept seldom enough to read the
    // whole table.
    {
        "DROP INDEX orders_by_tab",
        "DROP INDEX tabs_by_customer",
        "DROP INDEX idempotent_answers_by_time",
    },
    // The number every staff write of a business raises, which tags its lists.
    {
        R"(CREATE TABLE data_versions (
             business_id TEXT PRIMARY KEY,
             version INTEGER NOT NULL))",
    },
    // Failed sign-ins and password checks, counted per limit and key (a user
    // name, an address) in the database, so that the limits hold across
    // restarts and across the instances of one database.
    {
        R"(CREATE TABLE failed_attempts (
             limit_name TEXT NOT NULL,
             attempt_key TEXT NOT NULL,
             window_started TEXT NOT NULL,
             failures INTEGER NOT NULL,
             PRIMARY KEY (limit_name, attempt_key)))",
    },
    // Sign-in limits that slow guesses down rather than lock them out: each
    // key's count, its current delay and when it may next be tried (in
    // milliseconds since 1970, so that one UPDATE compares and sets it on
    // either engine). Device keys let a till that signed in before past
    // strangers' counts.
    {
        "DROP TABLE failed_attempts",
        R"(CREATE TABLE attempt_limits (
             limit_name TEXT NOT NULL,
             attempt_key TEXT NOT NULL,
             failures INTEGER NOT NULL,
             delay_ms INTEGER NOT NULL,
             next_allowed_ms INTEGER NOT NULL,
             PRIMARY KEY (limit_name, attempt_key)))",
        R"(CREATE TABLE device_keys (
             key_hash TEXT PRIMARY KEY,
             user_id TEXT NOT NULL,
             expires_at TEXT NOT NULL))",
        "CREATE INDEX device_keys_by_expiry ON device_keys (expires_at)",
    },
    // A line keeps the catalogue price it was sold against, and a line
    // charged otherwise keeps who allowed it and why, for the end of day.
    {
        "ALTER TABLE orders ADD COLUMN list_price_cents INTEGER",
        "ALTER TABLE orders ADD COLUMN price_override_by TEXT",
        "ALTER TABLE orders ADD COLUMN price_override_reason TEXT",
        R"(CREATE INDEX orders_price_overrides ON orders (business_id, created_at)
             WHERE price_override_by IS NOT NULL)",
    },
}};

}  // namespace

int latest_schema_version() { return static_cast<int>(kSteps.size()); }

int apply_migrations(Database& database) {
  {
    // Inside the write lock: instances that start together create it once.
    WriteTransaction transaction(database);
    database.execute(database.schema_statement(
        "CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY)"));
    transaction.commit();
  }
  const Rows current = database.query("SELECT MAX(version) FROM schema_versions");
  int version = static_cast<int>(current.front().integer(0));
  for (; version < static_cast<int>(kSteps.size()); ++version) {
    WriteTransaction transaction(database);
    // Another process may have applied this step while we waited for the lock.
    if (!database.query("SELECT 1 FROM schema_versions WHERE version = ?", {version + 1}).empty()) {
      continue;
    }
    for (std::string_view statement : kSteps[static_cast<std::size_t>(version)]) {
      database.execute(database.schema_statement(statement));
    }
    database.execute("INSERT INTO schema_versions (version) VALUES (?)", {version + 1});
    transaction.commit();
  }
  return version;
}

}  // namespace tapro
