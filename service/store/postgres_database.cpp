#include "store/postgres_database.h"

#include <libpq-fe.h>

#include <memory>
#include <regex>
#include <stdexcept>

namespace tapro {
namespace {

// The key of the advisory lock every writing transaction takes.
constexpr std::string_view kTakeWriteLock = "SELECT pg_advisory_xact_lock(7205)";

// Type numbers of the pg_type catalogue that arrive as integers.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kNumeric = 1700;

std::string server_reason(const PGconn* connection) {
  std::string reason = PQerrorMessage(connection);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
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

}  // namespace

struct PostgresDatabase::Result {
  std::unique_ptr<PGresult, decltype(&PQclear)> handle{nullptr, &PQclear};
};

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

PostgresDatabase::PostgresDatabase(const std::string& url) : connection_(url) {}

const std::string& PostgresDatabase::prepared_name(const std::string& sql) {
  if (const auto found = statements_.find(sql); found != statements_.end()) return found->second;
  const std::string name = "s" + std::to_string(statements_.size() + 1);
  Result prepared{{PQprepare(connection_.handle(), name.c_str(), numbered_placeholders(sql).c_str(),
                             0, nullptr),
                   &PQclear}};
  if (PQresultStatus(prepared.handle.get()) != PGRES_COMMAND_OK) {
    throw std::runtime_error("database error: " + server_reason(connection_.handle()) +
                             " in: " + sql.substr(0, 80));
  }
  return statements_.emplace(sql, name).first->second;
}

PostgresDatabase::Result PostgresDatabase::run(const std::string& sql, const Params& params) {
  // A connection the server dropped is opened again between transactions;
  // its prepared statements went with it.
  if (connection_.broken() && !in_transaction()) {
    statements_.clear();
    connection_.reset();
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
  const std::string& name = prepared_name(sql);
  Result result{{PQexecPrepared(connection_.handle(), name.c_str(), static_cast<int>(values.size()),
                                values.data(), nullptr, nullptr, 0),
                 &PQclear}};
  const ExecStatusType status = PQresultStatus(result.handle.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const char* state = PQresultErrorField(result.handle.get(), PG_DIAG_SQLSTATE);
  const std::string reason = server_reason(connection_.handle());
  if (state && std::string_view(state) == "23505") throw UniqueViolation(reason);
  throw std::runtime_error("database error: " + reason + " in: " + sql.substr(0, 80));
}

Rows PostgresDatabase::query(const std::string& sql, const Params& params) {
  const Result result = run(sql, params);
  const PGresult* handle = result.handle.get();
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
  const char* changed = PQcmdTuples(result.handle.get());
  return *changed ? std::stoll(changed) : 0;
}

void PostgresDatabase::begin_write() {
  if (connection_.broken()) {
    statements_.clear();
    connection_.reset();
  }
  connection_.execute("BEGIN");
  try {
    connection_.execute(std::string(kTakeWriteLock));
  } catch (...) {
    rollback();
    throw;
  }
}

// PostgreSQL answers COMMIT of a transaction that failed with ROLLBACK and no
// error; that is a failed write and must not be reported as done.
void PostgresDatabase::commit() {
  Result result{{PQexec(connection_.handle(), "COMMIT"), &PQclear}};
  if (PQresultStatus(result.handle.get()) != PGRES_COMMAND_OK) {
    throw std::runtime_error("database error: " + server_reason(connection_.handle()) +
                             " in: COMMIT");
  }
  if (std::string_view(PQcmdStatus(result.handle.get())) != "COMMIT") {
    throw std::runtime_error("database error: the transaction failed and was rolled back");
  }
}

void PostgresDatabase::rollback() {
  if (in_transaction()) connection_.execute("ROLLBACK");
}

bool PostgresDatabase::in_transaction() {
  const PGTransactionStatusType status = PQtransactionStatus(connection_.handle());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

// SQLite's INTEGER holds 64 bits; PostgreSQL's BIGINT is the same.
std::string PostgresDatabase::schema_statement(std::string_view statement) const {
  static const std::regex kInteger(R"(\bINTEGER\b)");
  return std::regex_replace(std::string(statement), kInteger, "BIGINT");
}

void PostgresDatabase::notify_peers(const std::string& payload) {
  query("SELECT pg_notify(?, ?)", {std::string(kPeerChannel), payload});
}

}  // namespace tapro
