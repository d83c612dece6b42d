#include "platform/storage/settings.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace vz {
namespace {

TEST(Settings, DottedKeysAndTheDefaultsOfAMalformedFile) {
  Log::SetEchoToStderr(false);
  Settings::LoadText("[links]\nhost = \"http://127.0.0.1:9999/\"\n");
  EXPECT_EQ(Settings::GetString("links.host", "default"), "http://127.0.0.1:9999/");
  EXPECT_EQ(Settings::GetString("links.missing", "default"), "default");

  Log::Clear();
  Settings::LoadText("links = [broken", "config.toml");
  EXPECT_EQ(Settings::GetString("links.host", "default"), "default") << "a malformed file counts as none";
  EXPECT_TRUE(Log::Contains("Settings in config.toml are not valid TOML"));
  Settings::LoadText("");
}

}  // namespace
}  // namespace vz
