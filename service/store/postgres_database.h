// The storage interface on one PostgreSQL connection. Statements are prepared
// once per connection, their `?` placeholders numbered as PostgreSQL wants.
// Every writing transaction first takes one advisory lock that all instances
// share, so writers take turns exactly as they do on SQLite and a handler's
// read-then-write never races another instance's. Readers never wait on it.
#pragma once

#include <string>
#include <unordered_map>

#include "store/database.h"
#include "store/postgres_connection.h"

namespace tapro {

// The channel the service instances of one database talk on.
inline constexpr std::string_view kPeerChannel = "tapro_changes";

class PostgresDatabase : public Database {
 public:
  explicit PostgresDatabase(const std::string& url);

  Rows query(const std::string& sql, const Params& params = {}) override;
  std::int64_t execute(const std::string& sql, const Params& params = {}) override;
  void begin_write() override;
  void commit() override;
  void rollback() override;
  bool in_transaction() override;
  std::string schema_statement(std::string_view statement) const override;
  void notify_peers(const std::string& payload) override;

 private:
  struct Result;
  Result run(const std::string& sql, const Params& params);
  const std::string& prepared_name(const std::string& sql);

  PostgresConnection connection_;
  std::unordered_map<std::string, std::string> statements_;
};

// `sql` with each `?` outside quotes replaced by $1, $2, ...
std::string numbered_placeholders(std::string_view sql);

}  // namespace tapro
