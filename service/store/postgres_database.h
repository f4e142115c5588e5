// The storage interface on one PostgreSQL connection, in pipeline mode.
// Statements are prepared once per connection, their `?` placeholders
// numbered as PostgreSQL wants. A statement whose answer nobody reads
// (execute_unread: savepoints, the data version, kept answers,
// notifications) is only sent, and goes to the server together with the next
// statement that is read, and so do reads sent ahead, whose answers wait for
// the query that asks for them: a write costs one round trip per answer it
// needs that it could not ask for ahead. Every writing transaction first takes advisory locks that
// all instances share: a write of the whole database takes one lock alone, a write of one business
// takes that lock shared and its business's own. So the writers of one business take turns exactly
// as they do on SQLite, and a handler's read-then-write never races another instance's, while other
// businesses write side by side. Readers never wait on them.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "store/database.h"
#include "store/postgres_connection.h"

struct pg_result;

namespace tapro {

// The channel the service instances of one database talk on.
inline constexpr std::string_view kPeerChannel = "tapro_changes";

class PostgresDatabase : public Database {
 public:
  explicit PostgresDatabase(const std::string& url);

  Rows query(const std::string& sql, const Params& params = {}) override;
  std::int64_t execute(const std::string& sql, const Params& params = {}) override;
  void execute_unread(const std::string& sql, const Params& params = {}) override;
  void read_ahead(const std::string& sql, const Params& params) override;
  void begin_write() override;
  void begin_business_write(const std::string& business_id) override;
  void take_turns_on(const std::string& key) override;
  void commit() override;
  void rollback() override;
  bool in_transaction() override;
  std::string schema_statement(std::string_view statement) const override;
  void notify_peers(const std::string& payload) override;

 private:
  using Result = std::unique_ptr<pg_result, void (*)(pg_result*)>;
  void enter_pipeline_mode();
  void reopen_if_broken();
  // Sends a statement; `ahead` is the key its answer waits under when it is
  // a read sent ahead.
  void send(const std::string& sql, const Params& params, const std::string* ahead = nullptr);
  // Sends a sync and reads every answer up to it: the unread statements',
  // keeping those of reads sent ahead, then the last one's, which it
  // answers. Throws the first failure.
  Result read_through_sync();
  Result run(const std::string& sql, const Params& params);
  // The answer a read sent ahead holds for `key`, reading up to it when it
  // has not come yet; null when there is none to take.
  Result answer_read_ahead(const std::string& key);

  PostgresConnection connection_;
  std::unordered_map<std::string, std::string> statements_;  // SQL to prepared name
  std::uint64_t statements_made_ = 0;                        // names them apart
  struct Sent {
    std::string sql;
    bool preparing;          // its answer is the preparation's, not the statement's
    std::string ahead = {};  // a read sent ahead: the key its answer waits under
  };
  std::deque<Sent> unread_;  // what was sent and not read yet, in order
  // Answers of reads sent ahead since the last statement that may change
  // rows, by statement and values; null until read. Answers come in the
  // order sent, so a key sent again after such a statement ends with the
  // later, fresh answer, and one not sent again has no slot to fill.
  std::unordered_map<std::string, Result> read_ahead_;
  // An unread statement failed. The write it belonged to may already count
  // as done, so nothing may undo only part of the transaction (a ROLLBACK TO
  // would reach back past it): the whole transaction has to go.
  bool poisoned_ = false;
};

}  // namespace tapro
