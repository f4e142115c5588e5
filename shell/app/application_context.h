// The value the shell runs with: who the application is, the window it
// opens, the bundle it serves, and the service its pages call (the one part
// that changes, when the till chooses another).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bundle/asset_bundle.h"
#include "service/service_choice.h"

namespace tapro::shell {

struct Identity {
  std::string product_name;
  std::string version;
  std::string bundle_identifier;  // also names the folder of the page's stored data
  std::string package_name;
};

struct WindowDescription {
  std::string label;
  std::string page_address;
  std::string title;
  int width;  // inner size, logical pixels
  int height;
  bool resizable;
  bool decorated;
  std::string icon_png;  // the window icon, 32 x 32 pixels
};

struct ApplicationContext {
  Identity identity;
  WindowDescription main_window;
  const bundle::AssetBundle* bundle;
  ServiceState* service;  // outlives the context
  // The service origin the bundle's site-config.json names, if any.
  std::string bundle_service_origin;
};

// The shell's own pages; development builds load `kDevelopmentAddress` instead.
inline constexpr std::string_view kBundleAddress = "tapro://localhost/";
inline constexpr std::string_view kDevelopmentAddress = "http://127.0.0.1:8080/";
// The service address scripts/build-web.mjs builds into the pages by default.
inline constexpr std::string_view kBuiltInServiceOrigin = "http://127.0.0.1:3000";

// Throws std::runtime_error when the bundle lacks the entry page or the window
// icon, which only a broken build can cause.
ApplicationContext build_application_context(const bundle::AssetBundle& bundle,
                                             std::string_view page_address, ServiceState& service);

// The origins a page's policy lets it call besides its own, at this moment:
// the chosen service (the built-in one while none is chosen), and the
// serviceUrl of the bundle's site-config.json.
std::vector<std::string> connect_origins(const ApplicationContext& context);

}  // namespace tapro::shell
