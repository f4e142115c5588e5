/*
 * Keeps one libpq connection for its owner's lifetime. The constructor connects and throws unless
 * the status is good, and reset reconnects on the same handle. Failures are worded by
 * error_message, which reads the handle's latest error, so it must be asked before another call
 * replaces it.
 */
#include "store/postgres_connection.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace tapro {

std::string libpq_message(const char* text) {
  std::string message = text ? text : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

std::string PostgresConnection::error_message() const {
  // PQconnectdb answers null only when it cannot allocate the handle, so there is no connection to
  // ask.
  return handle() ? libpq_message(PQerrorMessage(handle())) : "out of memory";
}

void PostgresConnection::Closer::operator()(pg_conn* connection) const { PQfinish(connection); }

PostgresConnection::PostgresConnection(const std::string& url)
    : connection_(PQconnectdb(url.c_str())) {
  // A failed attempt still yields a handle; connection_ already owns it, so throwing here closes
  // it.
  if (broken()) {
    throw std::runtime_error("cannot connect to PostgreSQL: " + error_message());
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
    throw std::runtime_error("lost the connection to PostgreSQL: " + error_message());
  }
}

void PostgresConnection::execute(const std::string& sql) {
  PGresult* result = PQexec(handle(), sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  // The status is taken first because this frees the result; the error text stays on the
  // connection.
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error("PostgreSQL: " + error_message());
  }
}

}  // namespace tapro
