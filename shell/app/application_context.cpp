#include "app/application_context.h"

#include <stdexcept>

namespace tapro::shell {

ApplicationContext build_application_context(const bundle::AssetBundle& bundle,
                                             std::string_view page_address) {
  if (!bundle.get("/index.html")) {
    throw std::runtime_error("the web bundle has no readable /index.html; rebuild the shell");
  }
  auto icon = bundle.get("/icons/icon-32.png");
  if (!icon) {
    throw std::runtime_error(
        "the web bundle has no readable /icons/icon-32.png; rebuild the shell");
  }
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
  };
}

}  // namespace tapro::shell
