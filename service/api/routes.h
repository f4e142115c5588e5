// Turns handlers into routes. Every route runs its handler on a database
// worker; writes (POST, PUT, DELETE) run inside one write transaction that
// commits only with a 2xx answer, so a refused request, whether the refusal
// is thrown or answered, leaves nothing written. An ApiError becomes its JSON
// answer; a broken unique rule becomes a 409.
//
// staff_route:    needs a valid access token of a role in `access`; the
//                 business comes from the token only. Honours Idempotency-Key.
//                 Each write raises the business's data version.
// staff_list_route: a staff read whose answer changes only with the
//                 business's data (and, given a time step, with the time in
//                 steps of it). It answers with an ETag, and with 304 Not
//                 Modified, unread, to a request whose If-None-Match holds it.
// operator_route: needs an operator token.
// public_route:   needs nothing (sign-in, refresh, the public plan list).
#pragma once

#include "api/call.h"
#include "http/router.h"
#include "tenancy/roles.h"

namespace tapro {

using Handler = std::function<Response(Call&)>;

// Whether a write's transaction spans the whole handler, or the handler opens
// it with Call::begin_write() after its slow, read-only part.
enum class Writes { whole_handler, begun_by_handler };

RouteHandler staff_route(ServiceContext& context, Access access, Handler handler,
                         Writes writes = Writes::whole_handler);
// A staff write whose handler's reads `reads_ahead` sends ahead: they reach
// the database together with the check for a kept answer.
RouteHandler staff_route(ServiceContext& context, Access access, Handler handler,
                         ReadsAhead reads_ahead);
RouteHandler staff_list_route(ServiceContext& context, Access access, Handler handler,
                              std::chrono::seconds time_step = std::chrono::seconds(0));
RouteHandler operator_route(ServiceContext& context, Handler handler,
                            Writes writes = Writes::whole_handler);
RouteHandler public_route(ServiceContext& context, Handler handler,
                          Writes writes = Writes::whole_handler);

// The staff session of a request's bearer token; throws the 401 otherwise.
// The session of the request's bearer token when it is in memory; nothing
// else (no token, an unknown one, or one not looked up yet).
std::optional<Session> cached_session(ServiceContext& context, const Request& request);

Session require_session(ServiceContext& context, Database& database, const Request& request,
                        TimePoint now);

}  // namespace tapro
