#include "menus/external_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "online/gpgs_ids.h"
#include "platform/storage/paths.h"
#include "platform/storage/settings.h"
#include "platform/system/address_opener.h"
#include "platform/system/share_sheet.h"
#include "sharing/share_manager.h"
#include "tests/online/recording_games_service.h"
#include "tests/platform/system/recording_programs.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// The pages of a deployment, read as the content loads.
struct DeployedPages {
  DeployedPages() {
    Settings::LoadText(
        "[pages]\nfacebook = \"https://fb.example/vz\"\ntwitter = \"https://tw.example/vz\"\n"
        "instagram = \"https://ig.example/vz\"\npatreon = \"https://pt.example/vz\"\n"
        "reddit = \"https://rd.example/r/vz\"\nlatest_youtube = \"https://yt.example/latest\"\n"
        "google_play = \"https://store.example/dev\"\nstore = \"https://store.example/app\"\n"
        "support_mail = \"help@vz.example\"\napp_title = \"VoskoZarn Soundboard+\"\n");
  }
  ~DeployedPages() { Settings::LoadText(""); }
};

// The order of the members matters, since they are built from top to bottom: the pages must be set
// before Content loads, and `programs` must exist before the opener and the sheet that take it.
// Destruction runs the other way round.
struct ExternalLinksTest : ::testing::Test {
  DeployedPages pages;
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
  test::RecordingPrograms programs;
  test::Installed<AddressOpener> opener{programs};
  test::Installed<ShareSheet> sheet{programs};
  test::RecordingGamesService games;
  test::TestEngine t;
};

TEST_F(ExternalLinksTest, EachLinkOpensItsAddressAndTheCreatorsPagesUnlockTheirAchievementFirst) {
  ExternalLinks* links = nullptr;
  t.Load([&](Scene& s) { links = &s.CreateObject("externalLinks").AddComponent<ExternalLinks>(); });
  struct Case {
    const char* name;
    void (ExternalLinks::*open)();
    const char* address;
    bool achievement;
  };
  // The mail case covers escaping inside an address: in the title "VoskoZarn Soundboard+" the
  // space becomes %20 and the plus %2B.
  const Case cases[] = {
      {"facebook", &ExternalLinks::OpenFacebook, "https://fb.example/vz", true},
      {"twitter", &ExternalLinks::OpenTwitter, "https://tw.example/vz", true},
      {"instagram", &ExternalLinks::OpenInstagram, "https://ig.example/vz", true},
      {"patreon", &ExternalLinks::OpenPatreon, "https://pt.example/vz", true},
      {"reddit", &ExternalLinks::OpenReddit, "https://rd.example/r/vz", true},
      {"latest video", &ExternalLinks::LatestYoutube, "https://yt.example/latest", true},
      {"developer page", &ExternalLinks::OpenGooglePlay, "https://store.example/dev", false},
      {"rate this app", &ExternalLinks::RateThisApp, "https://store.example/app", false},
      {"mail", &ExternalLinks::SendEmail, "mailto:help@vz.example?subject=VoskoZarn%20Soundboard%2B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second tap shows that the achievement is requested again each time, not just once. Both
    // records are emptied first, so the counts belong to this tap alone.
    for (int tap = 0; tap < 2; ++tap) {
      programs.runs.clear();
      games.requests.clear();
      (links->*c.open)();
      ASSERT_EQ(programs.runs.size(), 1u);
      // The address must arrive as a single argument of its own, not as part of a command line.
      EXPECT_EQ(programs.runs[0].argv, (std::vector<std::string>{"xdg-open", c.address}));
      ASSERT_EQ(games.requests.size(), c.achievement ? 1u : 0u) << "on every tap";
      if (c.achievement) {
        EXPECT_EQ(games.requests[0].id, GPGSIds::achievement_zarn);
      }
    }
  }
}

TEST_F(ExternalLinksTest, TheInviteLinkOpensNothingAndHandsOverToSharing) {
  ExternalLinks* links = nullptr;
  t.Load([&](Scene& s) {
    links = &s.CreateObject("externalLinks").AddComponent<ExternalLinks>();
    // InviteAFriend passes the work to this component, so the test has to wire it in.
    links->shareManager = &s.CreateObject("shareManager").AddComponent<ShareManager>();
  });
  links->InviteAFriend();
  t.Run(1.1);
  // No program run and no games request: an invite is neither a page to open nor an achievement.
  EXPECT_TRUE(programs.runs.empty());
  EXPECT_TRUE(games.requests.empty());
  ASSERT_TRUE(sheet->open());
  EXPECT_EQ(sheet->offer().content, ShareManager::InviteText());
  EXPECT_TRUE(sheet->offer().content.ends_with("https://store.example/app"));
}

TEST(ExternalLinksEscape, SpacesBecomePercentTwentyAndATitlesOwnPlusStaysEscaped) {
  struct Case {
    const char* title;
    const char* escaped;
  };
  // Escaping works byte by byte on UTF-8, so the accented letter, two bytes long, becomes %C3%A9.
  // Two spaces in a row stay two, as "a%20%20b".
  const Case cases[] = {{"VoskoZarn Soundboard", "VoskoZarn%20Soundboard"},
                        {"Slap + Bass", "Slap%20%2B%20Bass"},
                        {"a  b", "a%20%20b"},
                        {"Caf\xc3\xa9 & co?", "Caf%C3%A9%20%26%20co%3F"},
                        {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(ExternalLinks::MyEscapeURL(c.title), c.escaped);
  }
}

}  // namespace
}  // namespace vz
