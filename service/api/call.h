// One request as a handler sees it, on a database worker: the request, its
// path parameters, who calls (a staff session or an operator), the database
// connection (inside the write transaction for writes) and the time.
// Events, stream closings and what cached answers they outdate are queued
// and carried out after the commit, here and on every other instance, so
// nobody hears of a change that was rolled back.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "api/json_body.h"
#include "api/service_context.h"
#include "auth/sessions.h"
#include "http/router.h"

namespace tapro {

// Thrown by begin_write() to end a repeated write with its first answer.
struct KeptAnswer {
  Response response;
};

struct Call;
// Sends the reads a write's handler will need ahead (Database::read_ahead).
using ReadsAhead = std::function<void(Call&)>;

struct Call {
  const Request& request;
  const PathParams& params;
  Database& db;
  ServiceContext& context;
  TimePoint now;
  Session session;          // the signed-in staff member, for staff routes
  std::string operator_id;  // the signed-in operator, for operator routes
  std::vector<std::function<void()>> after_commit;
  std::vector<nlohmann::json> changes;  // see peers/shared_changes.h
  std::string idempotency_key;          // of a staff write; empty when none was sent
  std::string body_hash;                // of a write with an Idempotency-Key
  std::optional<WriteTransaction> transaction;
  // Sent once the write transaction is open; none unless the route knows them.
  const ReadsAhead* reads_ahead = nullptr;

  // The body parsed as JSON once (see parse_body_json), and read as a JSON object.
  const nlohmann::json& json() const;
  JsonBody body() const { return JsonBody::of(json()); }
  // The path parameter `name`; a 404 naming `what` when it cannot be an id.
  std::string path_id(const std::string& name, const std::string& what) const;
  std::optional<std::string> query(std::string_view name) const;
  std::string now_text() const { return iso_time(now); }

  // Opens the write transaction (routes that hash passwords do it themselves,
  // after hashing, so the write lock is never held through a slow hash). A
  // write already applied under this Idempotency-Key ends the request here
  // with its first answer; the reads ahead go to the database with that
  // check.
  void begin_write();

  // Sends `event` to the caller's business once the change is committed.
  void publish(nlohmann::json event);
  // Records a change for every instance (peers/shared_changes.h).
  void share(nlohmann::json change) { changes.push_back(std::move(change)); }
  // Sends the recorded changes to the other instances inside the write's
  // transaction and queues them for this one after the commit.
  void send_changes();

  mutable std::optional<nlohmann::json> parsed_body;  // filled by json() when first asked
};

}  // namespace tapro
