#include <nlohmann/json.hpp>

#include "http/address_origin.h"
#include "webkitgtk/platform.h"

namespace tapro::shell {
namespace {

constexpr const char* kHandlerName = "tapro";

// Runs in every page before its own scripts. invoke() posts {name, args} to the
// shell and returns the promise of the reply; a failure rejects with the
// command's error text itself, as the page expects a string either way.
// serviceUrl is the service the page calls (undefined while none is chosen),
// serviceMode how it was chosen.
std::string shell_script(const ServiceState::Snapshot& service) {
  return R"js(
(() => {
  const handler = window.webkit.messageHandlers.tapro;
  const invoke = (name, args = {}) =>
    handler.postMessage({ name: String(name), args }).catch((error) => {
      throw error instanceof Error ? error.message : error;
    });
  const serviceUrl = )js" +
         nlohmann::json(service.url).dump() + R"js( || undefined;
  const serviceMode = )js" +
         nlohmann::json(mode_name(service.mode)).dump() + R"js(;
  Object.defineProperty(window, "__DESKTOP_SHELL__", {
    value: Object.freeze({ invoke, serviceUrl, serviceMode }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
})();
)js";
}

// One reply on its way back to the page; completed on the main thread, where
// WebKit objects live.
struct ReplyUnref {
  void operator()(WebKitScriptMessageReply* reply) const {
    webkit_script_message_reply_unref(reply);
  }
};

struct PendingReply {
  WebViewHost::Platform* platform;
  std::unique_ptr<WebKitScriptMessageReply, ReplyUnref> reply;
  GObjectPtr<JSCContext> script_context;
  CommandOutcome outcome;
};

// The page's script as the service now stands; only the next page load
// runs it.
void install_shell_script(WebViewHost::Platform& platform) {
  const auto service = platform.context->service->current();
  platform.script_generation = service.generation;
  const std::string source = shell_script(service);
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_remove_all_scripts(platform.content_manager.get());
  webkit_user_content_manager_add_script(platform.content_manager.get(), script);
  webkit_user_script_unref(script);
}

gboolean deliver(gpointer data) {
  const std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  // Before the page hears that the service changed, so the reload it then
  // does carries the new address.
  if (pending->platform->context->service->current().generation !=
      pending->platform->script_generation) {
    install_shell_script(*pending->platform);
  }
  if (pending->outcome.succeeded) {
    const GObjectPtr<JSCValue> value(
        jsc_value_new_string(pending->script_context.get(), pending->outcome.text.c_str()));
    webkit_script_message_reply_return_value(pending->reply.get(), value.get());
  } else {
    webkit_script_message_reply_return_error_message(pending->reply.get(),
                                                     pending->outcome.text.c_str());
  }
  return G_SOURCE_REMOVE;
}

std::string string_property(JSCValue* object, const char* name) {
  const GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!jsc_value_is_string(value.get())) return "";
  gchar* text = jsc_value_to_string(value.get());
  std::string result(text);
  g_free(text);
  return result;
}

nlohmann::json json_property(JSCValue* object, const char* name) {
  const GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  gchar* text = jsc_value_to_json(value.get(), 0);
  if (text == nullptr) return nullptr;  // undefined, a function...
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  g_free(text);
  return parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
}

gboolean on_command(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto& platform = *static_cast<WebViewHost::Platform*>(data);
  auto pending = std::make_unique<PendingReply>(
      &platform,
      std::unique_ptr<WebKitScriptMessageReply, ReplyUnref>(webkit_script_message_reply_ref(reply)),
      GObjectPtr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))),
      CommandOutcome{});
  const std::string name = string_property(message, "name");

  // Only the shell's own pages reach the local service through the shell: a
  // foreign page the main window was sent to gets no command.
  const char* shown = webkit_web_view_get_uri(platform.main_view);
  if (origin_of(shown ? shown : "") != platform.page_origin) {
    pending->outcome =
        CommandOutcome::reject("command " + name + " is only for the shell's own pages");
    deliver(pending.release());
    return TRUE;
  }
  auto respond =
      [shared = std::shared_ptr<PendingReply>(std::move(pending))](CommandOutcome outcome) mutable {
        shared->outcome = std::move(outcome);
        auto owned = std::make_unique<PendingReply>(std::move(*shared));
        g_main_context_invoke(nullptr, deliver, owned.release());
      };
  if (!platform.dispatcher->dispatch(name, json_property(message, "args"), respond)) {
    respond(CommandOutcome::reject(command_not_found(name)));
  }
  return TRUE;
}

}  // namespace

void install_command_bridge(WebViewHost::Platform& platform) {
  platform.content_manager.reset(webkit_user_content_manager_new());
  install_shell_script(platform);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      platform.content_manager.get(), kHandlerName, nullptr);
  g_signal_connect(platform.content_manager.get(), "script-message-with-reply-received::tapro",
                   G_CALLBACK(on_command), &platform);
}

}  // namespace tapro::shell
