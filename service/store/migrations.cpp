#include "store/migrations.h"

#include <array>
#include <string_view>

namespace tapro {
namespace {

// Each step is a list of statements. Money is integer hundredths, ids are
// UUID text, times are UTC ISO 8601 text with a 'T' (so they sort as text),
// booleans are 0/1 integers: all of it means the same on SQLite and PostgreSQL.
const std::array<std::vector<std::string_view>, 1> kSteps{{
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
}};

}  // namespace

int apply_migrations(Database& database) {
  database.execute("CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY)");
  const Rows current = database.query("SELECT MAX(version) FROM schema_versions");
  int version = static_cast<int>(current.front().integer(0));
  for (; version < static_cast<int>(kSteps.size()); ++version) {
    WriteTransaction transaction(database);
    // Another process may have applied this step while we waited for the lock.
    if (!database.query("SELECT 1 FROM schema_versions WHERE version = ?", {version + 1}).empty()) {
      continue;
    }
    for (std::string_view statement : kSteps[static_cast<std::size_t>(version)]) {
      database.execute(std::string(statement));
    }
    database.execute("INSERT INTO schema_versions (version) VALUES (?)", {version + 1});
    transaction.commit();
  }
  return version;
}

}  // namespace tapro
