// One libpq connection, closed with its owner. Opening checks that the server
// answers; failures name the server's reason, never the URL, which may hold
// a password.
#pragma once

#include <memory>
#include <string>

struct pg_conn;

namespace tapro {

class PostgresConnection {
 public:
  explicit PostgresConnection(const std::string& url);

  pg_conn* handle() const { return connection_.get(); }
  bool broken() const;
  // Connects again with the same settings; throws when the server still
  // does not answer.
  void reset();
  // Runs statements that take no parameters, throwing the server's message.
  void execute(const std::string& sql);
  // libpq's message about what last went wrong on this connection.
  std::string error_message() const;

 private:
  struct Closer {
    void operator()(pg_conn* connection) const;
  };
  std::unique_ptr<pg_conn, Closer> connection_;
};

// A libpq message as one line: libpq ends its messages with a newline.
std::string libpq_message(const char* text);

}  // namespace tapro
