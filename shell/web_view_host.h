// The platform layer of the shell: the native window with its web view, the
// shell's scheme served from the bundle, __DESKTOP_SHELL__ and its bridge to
// the command dispatcher, printing and new windows. Everything above it is
// platform-free; this build implements it on WebKitGTK (webkitgtk/).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/application_context.h"
#include "commands/command_dispatcher.h"

namespace tapro::shell {

class WebViewHost {
 public:
  WebViewHost();
  ~WebViewHost();
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;

  // Where the page's command calls go; must outlive run().
  void set_dispatcher(CommandDispatcher& dispatcher);

  // Opens the context's window and runs the event loop until the window is
  // closed (or the process is asked to end). Returns what went wrong when the
  // window or the web view cannot be created.
  std::optional<std::string> run(const ApplicationContext& context);

  struct Platform;

 private:
  std::unique_ptr<Platform> platform_;
};

}  // namespace tapro::shell
