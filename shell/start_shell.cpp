/*
 * Turns the start options into a running window and returns the exit code. The context, the
 * chooser and the dispatcher's address callback share one ServiceState, so it is declared ahead of
 * them and outlives them. A bad choice or a failed context build returns before any service is
 * started or window run.
 */
#include "start_shell.h"

#include <iostream>

#include "app/application_context.h"
#include "app/joined_thread.h"
#include "commands/service_chooser.h"
#include "commands/service_proxy.h"
#include "web_view_host.h"

namespace tapro::shell {
namespace {

constexpr int kBadChoice = 2;
constexpr int kStartUpFailure = 101;
constexpr std::size_t kContextStack = 8 * 1024 * 1024;

}  // namespace

int start_shell(const bundle::BundleTable& table, const ShellStart& start) {
  StartingChoice choice;
  try {
    choice = starting_choice(start.service_flag, start.service_variable, settings_file());
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << "\n";
    return kBadChoice;
  }
  // The setting is empty when nothing was chosen. The URL then starts empty, as it does for this
  // computer's own service.
  const bool own = choice.setting && choice.setting->this_computer;
  ServiceState service(choice.mode, own || !choice.setting ? "" : choice.setting->url);

  WebViewHost host;
  start_http_client();
  const bundle::AssetBundle bundle(table);
  // Empty until the thread below fills it through the reference capture; the thread is joined, so
  // it is ready afterwards.
  std::optional<ApplicationContext> context;
  try {
    const auto thread_error = run_on_joined_thread("build-context", kContextStack, [&] {
      context = build_application_context(bundle, start.page_address, service);
    });
    // A returned error means the thread was never created; exceptions go to the catch below
    // instead.
    if (thread_error) {
      std::cerr << "unable to create thread with 8MiB stack: " << *thread_error << "\n";
      return kStartUpFailure;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\nthe application context failed during its creation\n";
    return kStartUpFailure;
  }

  // Declared before the dispatcher, whose workers use it: it stops the own
  // service only after the last command has ended.
  ServiceChooser chooser(service,
                         {.settings_file = settings_file(),
                          .data_folder = service_data_folder(),
                          .service_program = find_service_program()},
                         context->identity.version);
  // A failure here is printed but does not end the start-up, so the window still opens.
  if (own) {
    if (const auto failure = chooser.start_own_service()) std::cerr << *failure << "\n";
  }
  CommandDispatcher dispatcher(
      [&] {
        if (!start.proxy_prefix.empty()) return start.proxy_prefix;
        const std::string url = service.current().url;
        return (url.empty() ? std::string(kBuiltInServiceOrigin) : url) + "/api";
      },
      &chooser);
  host.set_dispatcher(dispatcher);

  if (const auto error = host.run(*context)) {
    std::cerr << "running the application failed: " << *error << "\n";
    return kStartUpFailure;
  }
  return 0;
}

}  // namespace tapro::shell
