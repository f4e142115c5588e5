#include "store/postgres_connection.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace tapro {
namespace {

std::string reason_of(const PGconn* connection) {
  std::string reason = connection ? PQerrorMessage(connection) : "out of memory";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

}  // namespace

void PostgresConnection::Closer::operator()(pg_conn* connection) const { PQfinish(connection); }

PostgresConnection::PostgresConnection(const std::string& url)
    : connection_(PQconnectdb(url.c_str())) {
  if (broken()) {
    throw std::runtime_error("cannot connect to PostgreSQL: " + reason_of(handle()));
  }
  // Notices (an index that already exists, say) are not errors; they would
  // only clutter the service's output.
  PQsetNoticeProcessor(
      handle(), [](void*, const char*) {}, nullptr);
}

bool PostgresConnection::broken() const {
  return !connection_ || PQstatus(connection_.get()) != CONNECTION_OK;
}

void PostgresConnection::reset() {
  PQreset(handle());
  if (broken()) {
    throw std::runtime_error("lost the connection to PostgreSQL: " + reason_of(handle()));
  }
}

void PostgresConnection::execute(const std::string& sql) {
  PGresult* result = PQexec(handle(), sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error("PostgreSQL: " + reason_of(handle()));
  }
}

}  // namespace tapro
