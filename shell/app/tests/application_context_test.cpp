#include "app/application_context.h"

#include <gtest/gtest.h>

#include "bundle/web_bundle.h"

namespace tapro::shell {
namespace {

TEST(ApplicationContext, DescribesTheOneWindow) {
  const bundle::AssetBundle bundle(bundle::web_bundle_table());
  const auto context = build_application_context(bundle, kBundleAddress);
  EXPECT_EQ(context.identity.bundle_identifier, "com.brimwell.tapro");
  EXPECT_EQ(context.main_window.page_address, "tapro://localhost/");
  EXPECT_EQ(context.main_window.title, "Tapro");
  EXPECT_EQ(context.main_window.width, 1200);
  EXPECT_EQ(context.main_window.height, 800);
  EXPECT_EQ(context.main_window.icon_png, bundle.get("/icons/icon-32.png"));
  EXPECT_EQ(context.bundle, &bundle);
}

// The web folder's site-config.json names the built-in service as well.
TEST(ApplicationContext, PagesMayCallTheServiceTheShellNames) {
  const bundle::AssetBundle bundle(bundle::web_bundle_table());
  EXPECT_EQ(build_application_context(bundle, kBundleAddress).connect_origins,
            std::vector<std::string>{"http://127.0.0.1:3000"});
  const auto named = build_application_context(bundle, kBundleAddress, "http://127.0.0.1:41234/");
  EXPECT_EQ(named.service_url, "http://127.0.0.1:41234/");
  EXPECT_EQ(named.connect_origins,
            (std::vector<std::string>{"http://127.0.0.1:41234", "http://127.0.0.1:3000"}));
  for (const char* refused : {"javascript:alert(1)", "tapro://localhost", "http://a'b"}) {
    EXPECT_THROW(build_application_context(bundle, kBundleAddress, refused), std::runtime_error)
        << refused;
  }
}

TEST(ApplicationContext, RefusesABundleWithoutItsEntryPage) {
  const bundle::BundleTable empty{{}, {}, nullptr, {}};
  EXPECT_THROW(build_application_context(bundle::AssetBundle(empty), kBundleAddress),
               std::runtime_error);
}

}  // namespace
}  // namespace tapro::shell
