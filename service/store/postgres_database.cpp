#include "store/postgres_database.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>

namespace tapro {
namespace {

// The advisory locks of writing transactions. A write of the whole database
// holds the first alone; a write of one business holds it shared, with the
// second keyed by its business. Keys made by hashtext may collide, which only
// makes two businesses take turns.
constexpr std::string_view kTakeWriteLock = "SELECT pg_advisory_xact_lock(7205)";
constexpr std::string_view kTakeBusinessWriteLock =
    "SELECT pg_advisory_xact_lock_shared(7205), pg_advisory_xact_lock(7206, hashtext(?))";
constexpr std::string_view kTakeTurnsOn = "SELECT pg_advisory_xact_lock(7207, hashtext(?))";

// Type numbers of the pg_type catalogue that arrive as integers.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kNumeric = 1700;

// `sql` with each `?` outside quotes replaced by $1, $2, ...
std::string numbered_placeholders(std::string_view sql) {
  std::string numbered;
  numbered.reserve(sql.size() + 16);
  char quote = 0;
  int next = 0;
  for (const char c : sql) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '?') {
      numbered += '$' + std::to_string(++next);
      continue;
    }
    numbered += c;
  }
  return numbered;
}

Value cell_value(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return nullptr;
  const char* text = PQgetvalue(result, row, column);
  const std::string_view value(text, static_cast<std::size_t>(PQgetlength(result, row, column)));
  switch (PQftype(result, column)) {
    case kBool:
      return std::int64_t{value == "t"};
    case kInt2:
    case kInt4:
    case kInt8:
      return std::int64_t{std::stoll(std::string(value))};
    case kNumeric:  // the SUM of integers; whole unless something divided
      if (value.find_first_of(".eE") == std::string_view::npos) {
        return std::int64_t{std::stoll(std::string(value))};
      }
      return std::string(value);
    default:
      return std::string(value);
  }
}

// A failure the server reported, as the exception the callers expect.
[[noreturn]] void throw_failure(const PGresult* result, const std::string& sql) {
  const std::string reason = libpq_message(PQresultErrorMessage(result));
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  const std::string_view code = state ? state : "";
  if (code == "23505") throw UniqueViolation(reason);
  // disk_full, and a server (or a default) that allows read-only transactions only.
  if (code == "53100") {
    throw StorageFailure(StorageFailure::Cause::disk_full,
                         "PostgreSQL: the server's disk is full (" + reason + ")");
  }
  if (code == "25006") {
    throw StorageFailure(StorageFailure::Cause::read_only,
                         "PostgreSQL: the server refuses writes (" + reason + ")");
  }
  throw std::runtime_error("database error: " + reason + " in: " + sql.substr(0, 80));
}

// Statements that change no rows: reads, and calls of functions such as
// pg_notify and the advisory locks.
bool changes_nothing(std::string_view sql) { return sql.starts_with("SELECT"); }

// What a read sent ahead is known by: its statement and each value with its kind.
std::string read_ahead_key(const std::string& sql, const Params& params) {
  std::string key = sql;
  for (const Value& value : params) {
    key += '\0';
    if (const auto* text = std::get_if<std::string>(&value)) {
      key += 't' + *text;
    } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
      key += 'i' + std::to_string(*number);
    } else {
      key += 'n';
    }
  }
  return key;
}

bool failed(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& url) : connection_(url) {
  enter_pipeline_mode();
}

void PostgresDatabase::enter_pipeline_mode() {
  if (!PQenterPipelineMode(connection_.handle())) {
    throw std::runtime_error("cannot use PostgreSQL's pipeline mode: " +
                             connection_.error_message());
  }
}

// A connection the server dropped is opened again between transactions; its
// prepared statements and unread answers went with it.
void PostgresDatabase::reopen_if_broken() {
  if (!connection_.broken()) return;
  statements_.clear();
  unread_.clear();
  read_ahead_.clear();
  poisoned_ = false;
  connection_.reset();
  enter_pipeline_mode();
}

void PostgresDatabase::send(const std::string& sql, const Params& params,
                            const std::string* ahead) {
  if (poisoned_) {
    throw std::runtime_error(
        "database error: a statement sent earlier in this transaction failed; it is undone whole");
  }
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  for (std::size_t index = 0; index < params.size(); ++index) {
    if (const auto* text = std::get_if<std::string>(&params[index])) {
      if (text->find('\0') != std::string::npos) throw UnstorableText();
      values[index] = text->c_str();
    } else if (const auto* number = std::get_if<std::int64_t>(&params[index])) {
      texts[index] = std::to_string(*number);
      values[index] = texts[index].c_str();
    }
  }
  PGconn* handle = connection_.handle();
  auto [found, is_new] = statements_.try_emplace(sql, "s" + std::to_string(++statements_made_));
  if (is_new) {
    if (!PQsendPrepare(handle, found->second.c_str(), numbered_placeholders(sql).c_str(), 0,
                       nullptr)) {
      statements_.erase(found);
      throw std::runtime_error("database error: " + connection_.error_message());
    }
    unread_.push_back({sql, true});
  }
  if (!PQsendQueryPrepared(handle, found->second.c_str(), static_cast<int>(values.size()),
                           values.data(), nullptr, nullptr, 0)) {
    throw std::runtime_error("database error: " + connection_.error_message());
  }
  if (!ahead && !changes_nothing(sql)) read_ahead_.clear();
  unread_.push_back({sql, false, ahead ? *ahead : std::string()});
}

PostgresDatabase::Result PostgresDatabase::read_through_sync() {
  PGconn* handle = connection_.handle();
  if (!PQpipelineSync(handle)) {
    throw std::runtime_error("database error: " + connection_.error_message());
  }
  // One answer per statement sent, in order, each followed by a null; then
  // the sync. A statement after a failure answers PGRES_PIPELINE_ABORTED.
  std::vector<Result> answers;
  int nulls_in_a_row = 0;
  for (;;) {
    Result answer(PQgetResult(handle), &PQclear);
    if (!answer) {
      if (++nulls_in_a_row > 1) {
        unread_.clear();
        read_ahead_.clear();
        throw std::runtime_error("database error: the connection to PostgreSQL was lost");
      }
      continue;
    }
    nulls_in_a_row = 0;
    if (PQresultStatus(answer.get()) == PGRES_PIPELINE_SYNC) break;
    answers.push_back(std::move(answer));
  }
  std::deque<Sent> sent;
  sent.swap(unread_);
  if (answers.size() != sent.size()) {
    throw std::runtime_error("database error: PostgreSQL answered " +
                             std::to_string(answers.size()) + " statements of " +
                             std::to_string(sent.size()));
  }
  std::optional<std::size_t> failure;
  for (std::size_t index = 0; index < answers.size(); ++index) {
    const PGresult* answer = answers[index].get();
    const bool skipped = PQresultStatus(answer) == PGRES_PIPELINE_ABORTED;
    // A statement whose preparation failed or was skipped is prepared again
    // next time.
    if (sent[index].preparing && (skipped || failed(answer))) statements_.erase(sent[index].sql);
    if (!skipped && failed(answer) && !failure) failure = index;
    if (!sent[index].ahead.empty() && !failure) {
      if (const auto slot = read_ahead_.find(sent[index].ahead); slot != read_ahead_.end()) {
        slot->second = std::move(answers[index]);
      }
    }
  }
  if (failure) {
    read_ahead_.clear();
    const std::size_t last = sent.size() - 1;
    const bool the_last_ones =
        *failure == last || (*failure + 1 == last && sent[*failure].preparing);
    if (!the_last_ones) poisoned_ = true;
    throw_failure(answers[*failure].get(), sent[*failure].sql);
  }
  if (answers.empty()) throw std::runtime_error("database error: no answer from PostgreSQL");
  return std::move(answers.back());
}

PostgresDatabase::Result PostgresDatabase::run(const std::string& sql, const Params& params) {
  if (!in_transaction()) reopen_if_broken();
  send(sql, params);
  return read_through_sync();
}

PostgresDatabase::Result PostgresDatabase::answer_read_ahead(const std::string& key) {
  auto found = read_ahead_.find(key);
  if (found == read_ahead_.end()) return Result(nullptr, &PQclear);
  if (!found->second) {
    read_through_sync();
    found = read_ahead_.find(key);
    if (found == read_ahead_.end() || !found->second) return Result(nullptr, &PQclear);
  }
  Result answer = std::move(found->second);
  read_ahead_.erase(found);
  return answer;
}

void PostgresDatabase::read_ahead(const std::string& sql, const Params& params) {
  if (poisoned_) return;
  if (!in_transaction()) reopen_if_broken();
  std::string key = read_ahead_key(sql, params);
  if (read_ahead_.contains(key)) return;
  send(sql, params, &key);
  read_ahead_.emplace(std::move(key), Result(nullptr, &PQclear));
}

Rows PostgresDatabase::query(const std::string& sql, const Params& params) {
  Result result = read_ahead_.empty() ? Result(nullptr, &PQclear)
                                      : answer_read_ahead(read_ahead_key(sql, params));
  if (!result) result = run(sql, params);
  const PGresult* handle = result.get();
  const int row_count = PQntuples(handle);
  const int column_count = PQnfields(handle);
  Rows rows;
  rows.reserve(static_cast<std::size_t>(row_count));
  for (int row = 0; row < row_count; ++row) {
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(column_count));
    for (int column = 0; column < column_count; ++column) {
      values.push_back(cell_value(handle, row, column));
    }
    rows.emplace_back(std::move(values));
  }
  return rows;
}

std::int64_t PostgresDatabase::execute(const std::string& sql, const Params& params) {
  const Result result = run(sql, params);
  const char* changed = PQcmdTuples(result.get());
  return *changed ? std::stoll(changed) : 0;
}

void PostgresDatabase::execute_unread(const std::string& sql, const Params& params) {
  if (!in_transaction()) reopen_if_broken();
  send(sql, params);
}

void PostgresDatabase::begin_write() {
  reopen_if_broken();
  execute_unread("BEGIN");
  execute_unread(std::string(kTakeWriteLock));
}

void PostgresDatabase::begin_business_write(const std::string& business_id) {
  reopen_if_broken();
  execute_unread("BEGIN");
  execute_unread(std::string(kTakeBusinessWriteLock), {business_id});
}

void PostgresDatabase::take_turns_on(const std::string& key) {
  execute_unread(std::string(kTakeTurnsOn), {key});
}

// PostgreSQL answers COMMIT of a transaction that failed with ROLLBACK and no
// error; that is a failed write and must not be reported as done.
void PostgresDatabase::commit() {
  const Result result = run("COMMIT", {});
  if (std::string_view(PQcmdStatus(result.get())) != "COMMIT") {
    throw std::runtime_error("database error: the transaction failed and was rolled back");
  }
}

void PostgresDatabase::rollback() {
  if (!unread_.empty()) {
    try {
      read_through_sync();
    } catch (const std::exception&) {
      // The transaction is being undone; what failed in it no longer matters.
    }
  }
  poisoned_ = false;
  read_ahead_.clear();
  if (in_transaction()) run("ROLLBACK", {});
}

bool PostgresDatabase::in_transaction() {
  if (!unread_.empty()) return true;
  const PGTransactionStatusType status = PQtransactionStatus(connection_.handle());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

// SQLite's INTEGER holds 64 bits; PostgreSQL's BIGINT is the same.
std::string PostgresDatabase::schema_statement(std::string_view statement) const {
  static const std::regex kInteger(R"(\bINTEGER\b)");
  return std::regex_replace(std::string(statement), kInteger, "BIGINT");
}

void PostgresDatabase::notify_peers(const std::string& payload) {
  execute_unread("SELECT pg_notify(?, ?)", {std::string(kPeerChannel), payload});
}

}  // namespace tapro
