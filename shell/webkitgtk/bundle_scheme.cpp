/*
 * Answers loads under the shell's own scheme from the bundle. Registration hands the Platform to
 * the handler as a plain pointer, so it must stay alive, with its context set, while pages can
 * load. Each request looks up its asset, streams the body without copying it and finishes with
 * status, type and headers. The connect origins are worked out anew each time, so a reload after a
 * change of service gets the new ones.
 */
#include "bundle/serve_request.h"
#include "webkitgtk/platform.h"

namespace tapro::shell {
namespace {

constexpr const char* kScheme = "tapro";

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& platform = *static_cast<WebViewHost::Platform*>(data);
  auto answer = std::make_unique<bundle::AssetResponse>(
      bundle::serve_request(*platform.context->bundle, webkit_uri_scheme_request_get_uri(request),
                            connect_origins(*platform.context)));
  const gsize size = answer->body.size();
  const char* body = answer->body.data();
  // The response streams straight from the answer's buffer, which the bytes own.
  GBytes* bytes = g_bytes_new_with_free_func(
      body, size, [](gpointer owned) { delete static_cast<bundle::AssetResponse*>(owned); },
      answer.get());
  // From here the bytes own the answer and this pointer only borrows it; it stays good while the
  // stream below is held.
  auto* response_data = answer.release();
  const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  // The stream keeps its own reference, so the answer is freed when the last user of the bytes
  // lets go.
  g_bytes_unref(bytes);

  const GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), response_data->status,
                                        response_data->status == 200 ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_content_type(response.get(), response_data->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response_data->headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_bundle_scheme(WebViewHost::Platform& platform) {
  webkit_web_context_register_uri_scheme(platform.web_context.get(), kScheme, serve, &platform,
                                         nullptr);
  // Secure, so the page gets secure-context features (IndexedDB, crypto);
  // CORS-enabled, so it may call the service on other origins.
  WebKitSecurityManager* security =
      webkit_web_context_get_security_manager(platform.web_context.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace tapro::shell
