// The WebKitGTK side of WebViewHost, shared by its parts: the scheme handler,
// the command bridge and the windows.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "web_view_host.h"
#include "webkitgtk/gobject_ptr.h"

namespace tapro::shell {

struct WebViewHost::Platform {
  CommandDispatcher* dispatcher = nullptr;
  const ApplicationContext* context = nullptr;
  std::string page_origin;              // the only origin whose pages may call commands
  std::uint64_t script_generation = 0;  // the service state the page's script shows
  GObjectPtr<WebKitWebContext> web_context;
  GObjectPtr<WebKitUserContentManager> content_manager;
  GtkWidget* main_window = nullptr;  // owned by GTK while shown
  WebKitWebView* main_view = nullptr;
};

// Serves the shell's scheme from the context's bundle.
void register_bundle_scheme(WebViewHost::Platform& platform);

// Defines __DESKTOP_SHELL__ before any page script and routes its invoke()
// calls to the dispatcher.
void install_command_bridge(WebViewHost::Platform& platform);

// Creates the main window with its web view and loads the page; new windows
// asked for by the page open beside it.
void open_main_window(WebViewHost::Platform& platform);

}  // namespace tapro::shell
