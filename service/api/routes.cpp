#include "api/routes.h"

#include <algorithm>

#include "api/api_error.h"
#include "api/data_versions.h"
#include "auth/tokens.h"
#include "http/compression.h"
#include "http/json.h"
#include "idempotency/idempotent_answers.h"
#include "operators/operator_sessions.h"
#include "peers/shared_changes.h"

namespace tapro {
namespace {

enum class Caller { staff, operator_account, anyone };

// How a read is tagged: never, or with the data version (and the time, in
// steps of `time_step` when it is not zero).
struct Tagging {
  bool tagged = false;
  std::chrono::seconds time_step{0};
};

bool is_write(const Request& request) {
  const auto method = request.method();
  return method == http::verb::post || method == http::verb::put || method == http::verb::delete_;
}

bool path_starts_with_any(const Request& request,
                          std::initializer_list<std::string_view> prefixes) {
  std::string_view path = target_path(request.target());
  if (path.starts_with("/api/")) path.remove_prefix(4);
  return std::ranges::any_of(prefixes,
                             [path](std::string_view prefix) { return path.starts_with(prefix); });
}

// Writes to accounts, sign-ins and businesses may end or change sessions.
bool may_change_sessions(const Request& request) {
  return path_starts_with_any(request, {"/users", "/auth", "/super-admin"});
}

// Activity-log entries, which tills write with nearly every action, and
// sign-outs change none of the tagged lists, so they leave their tags be.
bool may_change_lists(const Request& request) {
  return !path_starts_with_any(request, {"/audit-logs", "/auth"});
}

bool succeeded(const Response& response) { return response.result_int() / 100 == 2; }

std::string idempotency_key(const Request& request) {
  const std::string key(request["Idempotency-Key"]);
  if (key.size() > kMaxIdempotencyKeyLength) {
    throw bad_request("The Idempotency-Key header is longer than " +
                      std::to_string(kMaxIdempotencyKeyLength) + " characters");
  }
  // Keys are stored as text: visible ASCII (a UUID, say) is all a client needs.
  if (!std::ranges::all_of(key, [](char c) { return c > ' ' && c < 0x7F; })) {
    throw bad_request("The Idempotency-Key header must be letters, digits and punctuation only");
  }
  return key;
}

Response run_write(Call& call, const Handler& handler, bool honour_key, Writes writes) {
  if (honour_key) call.idempotency_key = idempotency_key(call.request);
  if (!call.idempotency_key.empty()) call.body_hash = body_hash(call.request, call.json());
  try {
    if (writes == Writes::whole_handler) call.begin_write();
    Response response = handler(call);
    if (!succeeded(response)) {
      // A refusal the handler answers (open-tab's 409) leaves no trace, just
      // as one it throws: what it wrote is rolled back and nobody hears of it.
      call.transaction.reset();
      call.after_commit.clear();
      call.changes.clear();
      return response;
    }
    if (!call.transaction) return response;
    if (!call.session.business_id.empty() && may_change_lists(call.request)) {
      raise_data_version(call.db, call.session.business_id);
      call.share(change::lists_changed(call.session.business_id));
    }
    if (!call.idempotency_key.empty()) {
      keep_answer(call.db, {call.session.business_id, call.session.user_id}, call.idempotency_key,
                  {call.request, call.body_hash}, response, call.now);
    }
    call.send_changes();
    call.transaction->commit();
    return response;
  } catch (KeptAnswer& kept) {
    return std::move(kept.response);
  }
}

// Who reads which list: a tag and a kept answer belong to one caller's view.
std::string caller_view(const Session& session, const Request& request) {
  return session.user_id + '\n' + role_name(session.role) + '\n' + std::string(request.target());
}

std::string kept_answer_key(const Session& session, const Request& request, Encoding encoding) {
  return caller_view(session, request) + '\n' + std::string(content_coding(encoding));
}

// The version is read before the answer, so an answer is never tagged newer
// than what it holds: a write in between only makes the next request read
// the list again.
std::string tag_of(Call& call, const Tagging& tagging) {
  std::string identity = caller_view(call.session, call.request);
  if (tagging.time_step.count() > 0) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(call.now.time_since_epoch()).count();
    identity += '\n' + std::to_string(seconds / tagging.time_step.count());
  }
  return '"' + std::to_string(data_version(call.db, call.session.business_id)) + '-' +
         sha256_hex(identity).substr(0, 16) + '"';
}

Response not_modified(const std::string& tag) {
  Response unchanged{http::status::not_modified, 11};
  unchanged.set(http::field::etag, tag);
  return unchanged;
}

Response kept_answer(const Request& request, const AnswerCache::Answer& kept) {
  if (request[http::field::if_none_match] == kept.tag) return not_modified(kept.tag);
  Response response = encoded_json(kept.encoding, *kept.body);
  response.set(http::field::etag, kept.tag);
  return response;
}

Response tagged_read(Call& call, const Handler& handler, const Tagging& tagging) {
  AnswerCache& answers = call.context.list_answers;
  const std::string& business = call.session.business_id;
  const std::uint64_t generation = answers.generation(business);
  const std::string tag = tag_of(call, tagging);
  if (call.request[http::field::if_none_match] == tag) return not_modified(tag);
  const Encoding encoding = chosen_encoding(call.request[http::field::accept_encoding]);
  const std::string key = kept_answer_key(call.session, call.request, encoding);
  if (auto kept = answers.find(business, key); kept && kept->tag == tag) {
    return kept_answer(call.request, *kept);
  }
  Response response = handler(call);
  if (!succeeded(response)) return response;
  response.set(http::field::etag, tag);
  compress(response, encoding);
  answers.keep(business, key,
               {tag, std::string(response[http::field::content_encoding]),
                std::make_shared<const std::string>(response.body())},
               generation);
  return response;
}

}  // namespace

// Read where the request arrives, without the database.
std::optional<Session> cached_session(ServiceContext& context, const Request& request) {
  const std::string token = bearer_token(request[http::field::authorization]);
  if (token.empty() || token.size() > 128) return std::nullopt;
  return context.sessions.find(token_hash(token), context.clock());
}

namespace {

// A list read answered where it arrives, without the database: the caller's
// session and the list as last sent to that caller are both in memory, and
// nothing of the business changed since. Anything else goes to a worker.
std::optional<Response> ready_answer(ServiceContext& context, const Request& request,
                                     const Access& access) {
  const auto session = cached_session(context, request);
  if (!session || !access.admits(session->role)) return std::nullopt;
  const auto kept = context.list_answers.find(
      session->business_id,
      kept_answer_key(*session, request, chosen_encoding(request[http::field::accept_encoding])));
  if (!kept) return std::nullopt;
  return kept_answer(request, *kept);
}

// A staff write changes only its own business's rows, and the business of
// a token never changes: when the session is in memory, the write need not
// wait for other businesses' writers. Anything else may change any rows.
std::string writing_business(ServiceContext& context, const Request& request, Caller caller) {
  if (caller != Caller::staff) return {};
  const auto session = cached_session(context, request);
  return session ? session->business_id : std::string();
}

Response answer(Call& call, const Handler& handler, Caller caller, const Access& access,
                Writes writes, const Tagging& tagging) {
  try {
    if (caller == Caller::staff) {
      call.session = require_session(call.context, call.db, call.request, call.now);
      if (!access.admits(call.session.role)) {
        throw forbidden("The role " + role_name(call.session.role) +
                        " may not do this; ask an administrator");
      }
    } else if (caller == Caller::operator_account) {
      call.operator_id = require_operator(call.db, call.request, call.now);
    }
    if (is_write(call.request) && may_change_sessions(call.request)) {
      call.share(change::sessions_changed());
    }
    Response response = is_write(call.request)
                            ? run_write(call, handler, caller == Caller::staff, writes)
                        : tagging.tagged ? tagged_read(call, handler, tagging)
                                         : handler(call);
    for (auto& action : call.after_commit) call.db.when_committed(std::move(action));
    return response;
  } catch (const ApiError& refusal) {
    return json_error(refusal.status(), refusal.what());
  } catch (const UniqueViolation&) {
    return json_error(http::status::conflict,
                      "A record with this id or name already exists; choose another");
  } catch (const UnstorableText& refusal) {
    return json_error(http::status::bad_request, refusal.what());
  }
}

RouteHandler make_route(ServiceContext& context, Caller caller, Access access, Handler handler,
                        Writes writes, Tagging tagging = {}, ReadsAhead reads_ahead = {}) {
  return [&context, caller, access, handler = std::move(handler), writes, tagging,
          reads_ahead = std::move(reads_ahead)](
             const Request& request, const PathParams& params) -> asio::awaitable<Reply> {
    // Lists whose tag changes with the time are always read again.
    if (tagging.tagged && tagging.time_step.count() == 0) {
      if (auto ready = ready_answer(context, request, access)) co_return std::move(*ready);
    }
    const auto job = [&](Database& db) {
      Call call{request, params, db, context, context.clock(), {}, {}, {}, {}, {}, {}, {}, {}, {}};
      if (reads_ahead) call.reads_ahead = &reads_ahead;
      Response response = answer(call, handler, caller, access, writes, tagging);
      // Compressed here, on a worker, so that the one network thread never
      // spends its time in gzip while other requests wait on it.
      compress_for(request, response);
      return response;
    };
    // A write that holds its transaction from start to end may share a
    // commit with others; one that hashes a password before it opens its
    // transaction would hold up every write of the batch meanwhile.
    if (is_write(request) && writes == Writes::whole_handler) {
      co_return co_await context.pool.run_write(job, writing_business(context, request, caller));
    }
    co_return co_await context.pool.run(job);
  };
}

}  // namespace

Session require_session(ServiceContext& context, Database& database, const Request& request,
                        TimePoint now) {
  const std::string token = bearer_token(request[http::field::authorization]);
  if (token.empty()) {
    throw ApiError(http::status::unauthorized,
                   "Sign in first: send the header Authorization: Bearer <access token>");
  }
  const std::string hash = token.size() <= 128 ? token_hash(token) : "";
  if (auto cached = context.sessions.find(hash, now)) return *cached;
  const std::uint64_t generation = context.sessions.generation();
  auto session = find_session(database, token, TokenKind::access, now);
  if (!session) {
    throw ApiError(http::status::unauthorized,
                   "Your session has expired or was ended; sign in again");
  }
  context.sessions.keep(hash, *session, generation, now);
  return *session;
}

RouteHandler staff_route(ServiceContext& context, Access access, Handler handler, Writes writes) {
  return make_route(context, Caller::staff, access, std::move(handler), writes);
}

RouteHandler staff_route(ServiceContext& context, Access access, Handler handler,
                         ReadsAhead reads_ahead) {
  return make_route(context, Caller::staff, access, std::move(handler), Writes::whole_handler, {},
                    std::move(reads_ahead));
}

RouteHandler staff_list_route(ServiceContext& context, Access access, Handler handler,
                              std::chrono::seconds time_step) {
  return make_route(context, Caller::staff, access, std::move(handler), Writes::whole_handler,
                    {true, time_step});
}

RouteHandler operator_route(ServiceContext& context, Handler handler, Writes writes) {
  return make_route(context, Caller::operator_account, Access::everyone(), std::move(handler),
                    writes);
}

RouteHandler public_route(ServiceContext& context, Handler handler, Writes writes) {
  return make_route(context, Caller::anyone, Access::everyone(), std::move(handler), writes);
}

}  // namespace tapro
