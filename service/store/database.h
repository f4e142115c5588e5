// The one storage interface the domain modules talk to. Statements are plain
// SQL that SQLite and PostgreSQL both accept, with `?` placeholders bound in
// order; nothing engine-specific is visible above this header.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tapro {

using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
using Params = std::vector<Value>;

// One result row; columns are read by position, in the order of the SELECT.
class Row {
 public:
  explicit Row(std::vector<Value> values) : values_(std::move(values)) {}

  bool is_null(std::size_t column) const;
  std::string text(std::size_t column) const;  // empty for NULL
  std::optional<std::string> optional_text(std::size_t column) const;
  std::int64_t integer(std::size_t column) const;  // 0 for NULL

 private:
  std::vector<Value> values_;
};

using Rows = std::vector<Row>;

// One statement from its pieces, so a column list can be kept in one place.
std::string sql_of(std::initializer_list<std::string_view> pieces);

// Thrown when a write breaks a UNIQUE or PRIMARY KEY constraint, so that
// callers can answer "already taken" instead of a server error.
class UniqueViolation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown for text no engine may be given: PostgreSQL ends text at a NUL,
// and what it stored would not be what was sent.
class UnstorableText : public std::invalid_argument {
 public:
  UnstorableText() : std::invalid_argument("Text must not contain the NUL character") {}
};

// Thrown when the storage under the database refuses a write. what() is for
// the log: it names the file (or server) and the cause. Callers are told
// only public_message(), which holds no path.
class StorageFailure : public std::runtime_error {
 public:
  enum class Cause { disk_full, read_only, other };
  StorageFailure(Cause cause, const std::string& log_text)
      : std::runtime_error(log_text), cause_(cause) {}
  Cause cause() const { return cause_; }
  std::string public_message() const;

 private:
  Cause cause_;
};

class Database {
 public:
  virtual ~Database() = default;

  virtual Rows query(const std::string& sql, const Params& params = {}) = 0;
  // Runs a statement that returns no rows; answers how many rows it changed.
  virtual std::int64_t execute(const std::string& sql, const Params& params = {}) = 0;
  // Runs a statement whose answer nobody reads. It may be sent together with
  // the next statement that is read, and its failure is then that
  // statement's (or the commit's): use it only inside a transaction.
  virtual void execute_unread(const std::string& sql, const Params& params = {}) {
    execute(sql, params);
  }

  // Sends a read now whose answer a later query() of the same statement and
  // values takes, so that the reads a write will need reach the server
  // together. An answer is only taken while nothing but reads was sent after
  // it (it is then what the query would see); otherwise the query runs
  // afresh. Where queries cost no round trip, there is nothing to do.
  virtual void read_ahead(const std::string& /*sql*/, const Params& /*params*/) {}

  // A writing transaction takes the write lock at its start, so two writers
  // never both read a value and then both change it.
  virtual void begin_write() = 0;
  // The same for a transaction that changes the rows of one business only.
  // Where the engine lets writers run side by side, it waits just for the
  // writers of that business and those of the whole database; elsewhere it
  // is begin_write().
  virtual void begin_business_write(const std::string& /*business_id*/) { begin_write(); }
  // Makes every other writing transaction that names `key` wait for this
  // one's end: for a business's write that decides on rows of other
  // businesses (an id held anywhere). Where every writer takes turns with
  // every other, there is nothing to do.
  virtual void take_turns_on(const std::string& /*key*/) {}
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool in_transaction() = 0;

  // Runs `action` once what this connection wrote is committed: at once,
  // unless its write is one of a batch committed together, and then never
  // when that commit fails.
  virtual void when_committed(std::function<void()> action) { action(); }

  // A schema statement as this engine spells it (SQLite's spelling in, the
  // same or its equivalent out).
  virtual std::string schema_statement(std::string_view statement) const {
    return std::string(statement);
  }
  // Hands `payload` to the other service instances on this database when the
  // current transaction commits, and never when it rolls back. One process
  // alone (SQLite) has nobody to tell.
  virtual void notify_peers(const std::string& /*payload*/) {}
};

// Commits when `commit()` is called; rolls back when left without it.
class WriteTransaction {
 public:
  explicit WriteTransaction(Database& database) : database_(database) { database_.begin_write(); }
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  void commit();

 private:
  Database& database_;
  bool done_ = false;
};

}  // namespace tapro
