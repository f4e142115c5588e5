#include "app/application_context.h"

#include <algorithm>
#include <stdexcept>

#include "page_policy.h"

namespace tapro::shell {

namespace {

std::vector<std::string> connect_origins_of(const bundle::AssetBundle& bundle,
                                            std::string_view service_url) {
  std::vector<std::string> origins;
  if (service_url.empty()) {
    origins.emplace_back(kBuiltInServiceOrigin);
  } else {
    origins.push_back(site::web_origin_of(service_url));
    if (origins.back().empty()) {
      throw std::runtime_error("the service address " + std::string(service_url) +
                               " is not an http or https address");
    }
  }
  const auto settings = bundle.get("/site-config.json");
  const std::string named = settings ? site::service_origin_in_settings(*settings) : "";
  if (!named.empty() && std::ranges::find(origins, named) == origins.end()) {
    origins.push_back(named);
  }
  return origins;
}

}  // namespace

ApplicationContext build_application_context(const bundle::AssetBundle& bundle,
                                             std::string_view page_address,
                                             std::string_view service_url) {
  if (!bundle.get("/index.html")) {
    throw std::runtime_error("the web bundle has no readable /index.html; rebuild the shell");
  }
  auto icon = bundle.get("/icons/icon-32.png");
  if (!icon) {
    throw std::runtime_error(
        "the web bundle has no readable /icons/icon-32.png; rebuild the shell");
  }
  // Before the aggregate: GCC 12 destroys its members twice when one of their
  // initialisers throws.
  auto connect_origins = connect_origins_of(bundle, service_url);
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
      .service_url = std::string(service_url),
      .connect_origins = std::move(connect_origins),
  };
}

}  // namespace tapro::shell
