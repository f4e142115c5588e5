/*
 * Prepares GTK and the web context, then runs the main loop until the main window is destroyed.
 * The dispatcher must be set before run(), since page commands go to it. The context and page
 * origin are stored first because the scheme handler, the bridge and the windows read them, and
 * the bridge comes before the window, whose view takes its content manager.
 */
#include "web_view_host.h"

#include <glib-unix.h>

#include "http/address_origin.h"
#include "webkitgtk/platform.h"

namespace tapro::shell {
namespace {

// The page's local storage and IndexedDB live here and survive restarts.
std::string user_folder(const gchar* base, const std::string& bundle_identifier) {
  gchar* path = g_build_filename(base, bundle_identifier.c_str(), nullptr);
  std::string folder(path);
  g_free(path);
  return folder;
}

// A request to end (logout, Ctrl-C in a terminal) closes the window as the
// user would, so the web view's stores are written out before the end.
gboolean close_on_signal(gpointer data) {
  auto& platform = *static_cast<WebViewHost::Platform*>(data);
  if (platform.main_window) gtk_window_close(GTK_WINDOW(platform.main_window));
  // Keeps the handler for a further signal; run() removes the source after the loop.
  return G_SOURCE_CONTINUE;
}

}  // namespace

WebViewHost::WebViewHost() : platform_(std::make_unique<Platform>()) {}

WebViewHost::~WebViewHost() = default;

void WebViewHost::set_dispatcher(CommandDispatcher& dispatcher) {
  platform_->dispatcher = &dispatcher;
}

std::optional<std::string> WebViewHost::run(const ApplicationContext& context) {
  // Unlike gtk_init, this returns false without a display instead of ending the process, so the
  // caller gets the message.
  if (!gtk_init_check(nullptr, nullptr)) {
    return "cannot open a display for the window; run Tapro in a graphical session";
  }
  Platform& platform = *platform_;
  platform.context = &context;
  platform.page_origin = origin_of(context.main_window.page_address);

  const std::string& identifier = context.identity.bundle_identifier;
  const GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", user_folder(g_get_user_data_dir(), identifier).c_str(),
      "base-cache-directory", user_folder(g_get_user_cache_dir(), identifier).c_str(), nullptr));
  platform.web_context.reset(webkit_web_context_new_with_website_data_manager(data.get()));
  if (!platform.web_context) return "the web view's context could not be created";

  register_bundle_scheme(platform);
  install_command_bridge(platform);
  open_main_window(platform);
  const guint term = g_unix_signal_add(SIGTERM, close_on_signal, &platform);
  const guint interrupt = g_unix_signal_add(SIGINT, close_on_signal, &platform);
  gtk_main();
  g_source_remove(term);
  g_source_remove(interrupt);
  // The loop ends when the window is destroyed, so both pointers are stale by now.
  platform.main_window = nullptr;
  platform.main_view = nullptr;
  return std::nullopt;
}

}  // namespace tapro::shell
