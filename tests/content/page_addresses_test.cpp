/*
 * Checks that the addresses of the app's pages come from the [pages] table of the settings, each
 * falling back to its built-in default when the table leaves it out. Settings is shared state, so
 * the test starts from empty text and restores it at the end.
 */
#include "content/page_addresses.h"

#include <gtest/gtest.h>

#include "platform/storage/settings.h"

namespace vz {
namespace {

TEST(PageAddresses, TheSettingsPagesTableReplacesTheDefaultsItNames) {
  Settings::LoadText("");
  const PageAddresses defaults = PageAddresses::FromSettings();
  EXPECT_EQ(defaults.store, PageAddresses{}.store);
  EXPECT_TRUE(defaults.store.starts_with("https://"));
  EXPECT_EQ(defaults.appTitle, "VoskoZarn Soundboard");

  Settings::LoadText("[pages]\nstore = \"https://store.example/app\"\nsupport_mail = \"a@b.example\"\n"
                     "latest_youtube = \"https://v.example/latest\"\n");
  const PageAddresses pages = PageAddresses::FromSettings();
  EXPECT_EQ(pages.store, "https://store.example/app");
  EXPECT_EQ(pages.supportMail, "a@b.example");
  EXPECT_EQ(pages.latestYoutube, "https://v.example/latest");
  EXPECT_EQ(pages.facebook, defaults.facebook) << "what it leaves out keeps its default";
  Settings::LoadText("");
}

}  // namespace
}  // namespace vz
