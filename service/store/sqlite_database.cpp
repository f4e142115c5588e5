/*
 * Runs SQL on one SQLite connection: a call looks up or prepares its statement, binds the
 * parameters, steps it to the end and resets it for the next call with the same text. Rows are
 * copied out before the reset, so a result never depends on an open statement. A write transaction
 * takes the shared write lock, if there is one, before BEGIN and gives it up once COMMIT or
 * ROLLBACK has returned or thrown.
 */
#include "store/sqlite_database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tapro {
namespace {

// Resets a statement when a query is done with it, also after an exception.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// Integers stay numbers and NULL becomes nullptr; the rest is read as text, so a REAL 1.5 arrives
// as the string "1.5".
Value column_value(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return nullptr;
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // The byte count is asked for after the text, since reading the text may convert the value
      // and change its length. Passing the length keeps zero bytes inside the text.
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
  }
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path, std::shared_ptr<WriteLock> write_lock,
                               WalCheckpointer* checkpointer)
    : connection_(path), write_lock_(std::move(write_lock)) {
  if (checkpointer) checkpointer->attach(connection_.handle());
}

SqliteDatabase::~SqliteDatabase() {
  // Statements must go before their connection, and connection_ is destroyed only after this body.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
}

void SqliteDatabase::fail(const std::string& sql) {
  connection_.fail(sqlite3_errmsg(connection_.handle()), sql);
}

sqlite3_stmt* SqliteDatabase::prepare(const std::string& sql, const Params& params) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(connection_.handle(), sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      fail(sql);
    }
    found = statements_.emplace(sql, statement).first;
  }
  sqlite3_stmt* statement = found->second;
  for (std::size_t index = 0; index < params.size(); ++index) {
    // SQLite counts parameters from 1, so params[0] is bound at position 1.
    const int position = static_cast<int>(index) + 1;
    const Value& value = params[index];
    int status = SQLITE_OK;
    if (const auto* text = std::get_if<std::string>(&value)) {
      status = sqlite3_bind_text(statement, position, text->data(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT);
    } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
      status = sqlite3_bind_int64(statement, position, *number);
    } else {
      status = sqlite3_bind_null(statement, position);
    }
    if (status != SQLITE_OK) fail(sql);
  }
  return statement;
}

Rows SqliteDatabase::query(const std::string& sql, const Params& params) {
  sqlite3_stmt* statement = prepare(sql, params);
  StatementUse use(statement);
  Rows rows;
  const int columns = sqlite3_column_count(statement);
  int status;
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
      values.push_back(column_value(statement, column));
    }
    rows.emplace_back(std::move(values));
  }
  if (status != SQLITE_DONE) fail(sql);
  return rows;
}

std::int64_t SqliteDatabase::execute(const std::string& sql, const Params& params) {
  sqlite3_stmt* statement = prepare(sql, params);
  StatementUse use(statement);
  int status;
  // Any rows are dropped, but stepping goes on so that the statement runs to its end.
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (status != SQLITE_DONE) fail(sql);
  return sqlite3_changes64(connection_.handle());
}

void SqliteDatabase::begin_write() {
  std::unique_lock<WriteLock> writing;
  // Kept in a local until BEGIN succeeds: if it throws, the lock is released here and writing_
  // stays empty.
  if (write_lock_) writing = std::unique_lock(*write_lock_);
  connection_.execute("BEGIN IMMEDIATE");
  writing_ = std::move(writing);
}

void SqliteDatabase::commit() {
  // The local gives the lock back on leaving, after COMMIT, so the next writer does not start
  // while this transaction is still committing.
  const auto release = std::move(writing_);
  connection_.execute("COMMIT");
}

// SQLite may already have rolled the transaction back itself (a full disk);
// the write lock is released either way.
void SqliteDatabase::rollback() {
  const auto release = std::move(writing_);
  if (in_transaction()) connection_.execute("ROLLBACK");
}

// SQLite turns autocommit off while a transaction is open, so 0 means inside one.
bool SqliteDatabase::in_transaction() { return sqlite3_get_autocommit(connection_.handle()) == 0; }

}  // namespace tapro
