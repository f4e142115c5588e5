/*
 * Builds the shell's start-up values and works out which service origins its pages may call. The
 * context points to the bundle and the service state, so both must outlive it. The origin from the
 * settings file is read once at build time, while the chosen service is read again on each
 * connect_origins call.
 */
#include "app/application_context.h"

#include <algorithm>
#include <stdexcept>

#include "page_policy.h"

namespace tapro::shell {

ApplicationContext build_application_context(const bundle::AssetBundle& bundle,
                                             std::string_view page_address, ServiceState& service) {
  // Getting the page, not just finding its key, also catches a stream that does not decompress;
  // the bytes are then dropped.
  if (!bundle.get("/index.html")) {
    throw std::runtime_error("the web bundle has no readable /index.html; rebuild the shell");
  }
  auto icon = bundle.get("/icons/icon-32.png");
  if (!icon) {
    throw std::runtime_error(
        "the web bundle has no readable /icons/icon-32.png; rebuild the shell");
  }
  // This file may be absent: the origin is then empty and connect_origins adds nothing for it.
  const auto settings = bundle.get("/site-config.json");
  return {
      .identity = {.product_name = "Tapro",
                   .version = "2.4.7",
                   .bundle_identifier = "com.brimwell.tapro",
                   .package_name = "tapro-app"},
      .main_window = {.label = "main",
                      .page_address = std::string(page_address),
                      .title = "Tapro",
                      .width = 1200,
                      .height = 800,
                      .resizable = true,
                      .decorated = true,
                      .icon_png = std::move(*icon)},
      .bundle = &bundle,
      .service = &service,
      .bundle_service_origin = settings ? site::service_origin_in_settings(*settings) : "",
  };
}

std::vector<std::string> connect_origins(const ApplicationContext& context) {
  const std::string url = context.service->current().url;
  std::vector<std::string> origins;
  const std::string chosen =
      url.empty() ? std::string(kBuiltInServiceOrigin) : site::web_origin_of(url);
  if (!chosen.empty()) origins.push_back(chosen);
  const std::string& named = context.bundle_service_origin;
  // Keeps the list free of duplicates when the settings name the chosen service.
  if (!named.empty() && std::ranges::find(origins, named) == origins.end()) {
    origins.push_back(named);
  }
  return origins;
}

}  // namespace tapro::shell
