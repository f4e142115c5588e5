/*
 * Tests the start-up context and the origins pages may call, mostly against the web bundle
 * compiled into the program.
 */
#include "app/application_context.h"

#include <gtest/gtest.h>

#include "bundle/web_bundle.h"

namespace tapro::shell {
namespace {

TEST(ApplicationContext, DescribesTheOneWindow) {
  const bundle::AssetBundle bundle(bundle::web_bundle_table());
  ServiceState service;
  const auto context = build_application_context(bundle, kBundleAddress, service);
  EXPECT_EQ(context.identity.bundle_identifier, "com.brimwell.tapro");
  EXPECT_EQ(context.main_window.page_address, "tapro://localhost/");
  EXPECT_EQ(context.main_window.title, "Tapro");
  EXPECT_EQ(context.main_window.width, 1200);
  EXPECT_EQ(context.main_window.height, 800);
  // The bundle returns an optional, so a missing icon would fail this comparison too.
  EXPECT_EQ(context.main_window.icon_png, bundle.get("/icons/icon-32.png"));
  EXPECT_EQ(context.bundle, &bundle);
}

// The web folder's site-config.json names the built-in service as well; the
// policy follows the service the till chooses while it runs.
TEST(ApplicationContext, PagesMayCallTheServiceChosenNow) {
  const bundle::AssetBundle bundle(bundle::web_bundle_table());
  ServiceState service;
  const auto context = build_application_context(bundle, kBundleAddress, service);
  // Nothing is chosen yet, so the built-in origin comes up twice, as the default and from the
  // settings, and is listed once.
  EXPECT_EQ(connect_origins(context), std::vector<std::string>{"http://127.0.0.1:3000"});
  // The path "/tapro" is not part of the origin and drops out. The chosen service comes first, and
  // the built-in one stays because the settings name it.
  service.set(ServiceMode::another_computer, "http://192.168.1.10:41234/tapro");
  EXPECT_EQ(connect_origins(context),
            (std::vector<std::string>{"http://192.168.1.10:41234", "http://127.0.0.1:3000"}));
}

TEST(ApplicationContext, RefusesABundleWithoutItsEntryPage) {
  // With no entries, the lookup returns before it divides by the table size, so the page is simply
  // missing.
  const bundle::BundleTable empty{{}, {}, nullptr, {}};
  ServiceState service;
  EXPECT_THROW(build_application_context(bundle::AssetBundle(empty), kBundleAddress, service),
               std::runtime_error);
}

}  // namespace
}  // namespace tapro::shell
