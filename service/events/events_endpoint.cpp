/*
 * Answers GET /events with a header followed by a body that EventHub writes for as long as the
 * stream lasts. The session is checked on the pool, which supplies the database; the hub is asked
 * for room only after that, since the limits depend on who is calling.
 */
#include "events/events_endpoint.h"

#include "api/api_error.h"
#include "api/routes.h"
#include "http/json.h"

namespace tapro {
namespace {

// In Beast 11 stands for HTTP/1.1, which the hub's chunked body needs.
Response stream_header() {
  Response header{http::status::ok, 11};
  header.set(http::field::content_type, "text/event-stream");
  header.set(http::field::cache_control, "no-cache");
  return header;
}

}  // namespace

void add_events_endpoint(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/events",
             [&context](const Request& request, const PathParams&) -> asio::awaitable<Reply> {
               struct Outcome {
                 std::optional<Session> session;
                 Response refusal;
               };
               // A refusal is turned into a response inside the task, so the outcome holds either
               // a session or the error to send.
               Outcome outcome = co_await context.pool.run([&](Database& db) {
                 try {
                   return Outcome{require_session(context, db, request, context.clock()), {}};
                 } catch (const ApiError& refusal) {
                   return Outcome{std::nullopt, json_error(refusal.status(), refusal.what())};
                 }
               });
               if (!outcome.session) co_return std::move(outcome.refusal);
               const Session& session = *outcome.session;
               StreamOwner owner{session.business_id, session.user_id, session.sign_in_id,
                                 session.expires_at};
               // Asked before the reply is made, because a 429 can no longer be sent once the 200
               // header is out.
               if (!context.events.has_room(owner)) {
                 co_return json_error(http::status::too_many_requests,
                                      "This business has too many live connections open; close "
                                      "Tapro on screens that are not in use and try again");
               }
               co_return Reply(stream_header(),
                               [&context, owner = std::move(owner)](beast::tcp_stream& stream) {
                                 return context.events.stream(stream, owner);
                               });
             });
}

}  // namespace tapro
