// The one immutable value the shell runs with: who the application is, the
// window it opens, and the bundle it serves. Built once at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bundle/asset_bundle.h"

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
  // The service address the shell gives its pages; empty leaves them the one
  // built into them.
  std::string service_url;
  // The origins the pages' policy lets them call besides their own.
  std::vector<std::string> connect_origins;
};

// The shell's own pages; development builds load `kDevelopmentAddress` instead.
inline constexpr std::string_view kBundleAddress = "tapro://localhost/";
inline constexpr std::string_view kDevelopmentAddress = "http://127.0.0.1:8080/";
// The service address scripts/build-web.mjs builds into the pages by default.
inline constexpr std::string_view kBuiltInServiceOrigin = "http://127.0.0.1:3000";

// The pages may call `service_url` when one is given, else the built-in
// service; and the serviceUrl of the bundle's site-config.json either way.
// Throws std::runtime_error when the bundle lacks the entry page or the window
// icon, which only a broken build can cause, or when `service_url` is no
// http(s) address.
ApplicationContext build_application_context(const bundle::AssetBundle& bundle,
                                             std::string_view page_address,
                                             std::string_view service_url = {});

}  // namespace tapro::shell
