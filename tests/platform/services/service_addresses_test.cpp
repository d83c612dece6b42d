/*
 * Checks how ServiceAddresses turns the settings text into one address per service.
 * ConfiguredBackend gives the backend's address, or "embedded" when none is usable; FromSettings
 * takes a base address and derives from it each service that has no setting of its own. Settings
 * and log are shared by the whole process, so the fixture clears the log before each test and
 * empties the settings after it.
 */
#include "platform/services/service_addresses.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/storage/settings.h"

namespace vz {
namespace {

class ServiceAddressesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  void TearDown() override { Settings::LoadText(""); }
};

TEST_F(ServiceAddressesTest, EveryAddressComesFromTheBackendUnlessSetOnItsOwn) {
  Settings::LoadText("");
  EXPECT_EQ(ServiceAddresses::ConfiguredBackend(), "embedded");
  ServiceAddresses a = ServiceAddresses::FromSettings("http://127.0.0.1:4000");
  // The probe and the remote config get a path added to the base; the other services get the base
  // as it is.
  EXPECT_EQ(a.probe, "http://127.0.0.1:4000/probe");
  EXPECT_EQ(a.links, "http://127.0.0.1:4000");
  EXPECT_EQ(a.remoteConfig, "http://127.0.0.1:4000/v1/remote-config");
  EXPECT_EQ(a.games, "http://127.0.0.1:4000");
  EXPECT_EQ(a.push, "http://127.0.0.1:4000");
  EXPECT_EQ(a.pictures, "http://127.0.0.1:4000");
  EXPECT_EQ(a.ads, "http://127.0.0.1:4000");
  EXPECT_EQ(a.probeTimeoutSeconds, 10);

  Settings::LoadText(R"(
[services]
backend = "https://vz.example.org/"
probe = "https://probe.example.org/ok"
links = "https://files.example.org//"
remote_config = "https://config.example.org/v1/remote-config"
games = "https://games.example.org"
push = "https://push.example.org"
pictures = "https://cdn.example.org"
ads = "https://ads.example.org/"
probe_timeout_seconds = 2.5
)");
  const std::string backend = ServiceAddresses::ConfiguredBackend();
  // Slashes at the end are dropped, even two as in the links setting, so a path can be added
  // without doubling them.
  EXPECT_EQ(backend, "https://vz.example.org");
  ServiceAddresses each = ServiceAddresses::FromSettings(backend);
  EXPECT_EQ(each.probe, "https://probe.example.org/ok");
  EXPECT_EQ(each.links, "https://files.example.org");
  EXPECT_EQ(each.remoteConfig, "https://config.example.org/v1/remote-config");
  EXPECT_EQ(each.games, "https://games.example.org");
  EXPECT_EQ(each.push, "https://push.example.org");
  EXPECT_EQ(each.pictures, "https://cdn.example.org");
  EXPECT_EQ(each.ads, "https://ads.example.org");
  EXPECT_EQ(each.probeTimeoutSeconds, 2.5);
  // Usable settings are taken without a word; only refused addresses are logged.
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ServiceAddressesTest, TheOlderLinksHostStillCountsAndWhatIsNoWebAddressIsRefusedWithALine) {
  Settings::LoadText("[links]\nhost = \"http://old.example.org:8765\"\n");
  EXPECT_EQ(ServiceAddresses::FromSettings("http://127.0.0.1:1").links, "http://old.example.org:8765");

  // The delimiter `toml` is needed because the text itself contains a closing bracket followed by
  // a quote, which would end a plain raw string early.
  Settings::LoadText(R"toml(
[services]
backend = "file:///etc"
games = "javascript:alert(1)"
probe_timeout_seconds = -4
)toml");
  EXPECT_EQ(ServiceAddresses::ConfiguredBackend(), "embedded");
  ServiceAddresses a = ServiceAddresses::FromSettings("http://127.0.0.1:1");
  // A refused address falls back to the base passed in, and the negative time-out to the default
  // of 10.
  EXPECT_EQ(a.games, "http://127.0.0.1:1");
  EXPECT_EQ(a.probeTimeoutSeconds, 10);
  // One line comes from each call, in their order: the backend from ConfiguredBackend, the games
  // address from FromSettings. The refused time-out adds none.
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_NE(Log::Lines()[0].text.find("services.backend"), std::string::npos);
  EXPECT_NE(Log::Lines()[1].text.find("services.games"), std::string::npos);
}

}  // namespace
}  // namespace vz
