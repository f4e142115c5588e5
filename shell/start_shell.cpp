#include "start_shell.h"

#include <iostream>

#include "app/application_context.h"
#include "app/joined_thread.h"
#include "commands/service_proxy.h"
#include "web_view_host.h"

namespace tapro::shell {
namespace {

constexpr int kStartUpFailure = 101;
constexpr std::size_t kContextStack = 8 * 1024 * 1024;

}  // namespace

int start_shell(const bundle::BundleTable& table, std::string_view page_address,
                std::string service_prefix, std::string_view service_url) {
  WebViewHost host;
  start_http_client();
  CommandDispatcher dispatcher(std::move(service_prefix));
  host.set_dispatcher(dispatcher);

  const bundle::AssetBundle bundle(table);
  std::optional<ApplicationContext> context;
  try {
    const auto thread_error = run_on_joined_thread("build-context", kContextStack, [&] {
      context = build_application_context(bundle, page_address, service_url);
    });
    if (thread_error) {
      std::cerr << "unable to create thread with 8MiB stack: " << *thread_error << "\n";
      return kStartUpFailure;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\nthe application context failed during its creation\n";
    return kStartUpFailure;
  }

  if (const auto error = host.run(*context)) {
    std::cerr << "running the application failed: " << *error << "\n";
    return kStartUpFailure;
  }
  return 0;
}

}  // namespace tapro::shell
