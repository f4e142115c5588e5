#include "api/routes.h"

#include "api/api_error.h"
#include "auth/tokens.h"
#include "http/json.h"
#include "idempotency/idempotent_answers.h"
#include "operators/operator_sessions.h"

namespace tapro {
namespace {

enum class Caller { staff, operator_account, anyone };

bool is_write(const Request& request) {
  const auto method = request.method();
  return method == http::verb::post || method == http::verb::put || method == http::verb::delete_;
}

bool succeeded(const Response& response) { return response.result_int() / 100 == 2; }

std::string idempotency_key(const Request& request) {
  const std::string key(request["Idempotency-Key"]);
  if (key.size() > kMaxIdempotencyKeyLength) {
    throw bad_request("The Idempotency-Key header is longer than " +
                      std::to_string(kMaxIdempotencyKeyLength) + " characters");
  }
  return key;
}

Response run_write(Call& call, const Handler& handler, bool honour_key, Writes writes) {
  if (honour_key) call.idempotency_key = idempotency_key(call.request);
  try {
    if (writes == Writes::whole_handler) call.begin_write();
    Response response = handler(call);
    if (!succeeded(response)) {
      // A refusal the handler answers (open-tab's 409) leaves no trace, just
      // as one it throws: what it wrote is rolled back and nobody hears of it.
      call.transaction.reset();
      call.after_commit.clear();
      return response;
    }
    if (!call.transaction) return response;
    if (!call.idempotency_key.empty()) {
      keep_answer(call.db, {call.session.business_id, call.session.user_id}, call.idempotency_key,
                  call.request, response, call.now);
    }
    call.transaction->commit();
    return response;
  } catch (KeptAnswer& kept) {
    return std::move(kept.response);
  }
}

Response answer(Call& call, const Handler& handler, Caller caller, const Access& access,
                Writes writes) {
  try {
    if (caller == Caller::staff) {
      call.session = require_session(call.db, call.request, call.now);
      if (!access.admits(call.session.role)) {
        throw forbidden("The role " + role_name(call.session.role) +
                        " may not do this; ask an administrator");
      }
    } else if (caller == Caller::operator_account) {
      call.operator_id = require_operator(call.db, call.request, call.now);
    }
    Response response = is_write(call.request)
                            ? run_write(call, handler, caller == Caller::staff, writes)
                            : handler(call);
    for (auto& action : call.after_commit) action();
    return response;
  } catch (const ApiError& refusal) {
    return json_error(refusal.status(), refusal.what());
  } catch (const UniqueViolation&) {
    return json_error(http::status::conflict,
                      "A record with this id or name already exists; choose another");
  }
}

RouteHandler make_route(ServiceContext& context, Caller caller, Access access, Handler handler,
                        Writes writes) {
  return [&context, caller, access, handler = std::move(handler), writes](
             const Request& request, const PathParams& params) -> asio::awaitable<Reply> {
    co_return co_await context.pool.run([&](Database& db) {
      Call call{request, params, db, context, context.clock(), {}, {}, {}, {}, {}};
      return answer(call, handler, caller, access, writes);
    });
  };
}

}  // namespace

Session require_session(Database& database, const Request& request, TimePoint now) {
  const std::string token = bearer_token(request[http::field::authorization]);
  if (token.empty()) {
    throw ApiError(http::status::unauthorized,
                   "Sign in first: send the header Authorization: Bearer <access token>");
  }
  auto session = find_session(database, token, TokenKind::access, now);
  if (!session) {
    throw ApiError(http::status::unauthorized,
                   "Your session has expired or was ended; sign in again");
  }
  return *session;
}

RouteHandler staff_route(ServiceContext& context, Access access, Handler handler, Writes writes) {
  return make_route(context, Caller::staff, access, std::move(handler), writes);
}

RouteHandler operator_route(ServiceContext& context, Handler handler, Writes writes) {
  return make_route(context, Caller::operator_account, Access::everyone(), std::move(handler),
                    writes);
}

RouteHandler public_route(ServiceContext& context, Handler handler, Writes writes) {
  return make_route(context, Caller::anyone, Access::everyone(), std::move(handler), writes);
}

}  // namespace tapro
