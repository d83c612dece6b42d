/*
 * Drives the memes feed frame by frame against a web server on this machine and checks what a
 * press changes: the picture, the unseen counter, the stored flags and the two countdowns. Load
 * builds a scene, Publish hands the feed its list through the record, and Press runs one load to
 * its end, so a test calls them in that order. Load points record, remoteConfig and feed at the
 * new scene's components, while the store, the server and the interstitial count live as long as
 * the fixture.
 */
#include "sharing/meme_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/player_prefs_manager.h"
#include "online/firebase_remote_config.h"
#include "online/gpgs_ids.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/online/recording_games_service.h"
#include "tests/platform/net/local_server.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Binary mode keeps the bytes as they are; a path that cannot be opened gives an empty string, not
// an error.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Read during static initialization, before a test runs, and then shared by all the meme answers.
const std::string kJpeg = FileText(std::string(VZ_SOURCE_DIR) + "/assets/backend-content/public/memes/meme_01.jpg");

// The memes feed in a scene of its own, its memes served on 127.0.0.1: /m/<anything> is a meme,
// /down fails. The record says online, and the remote values have been read once.
class MemesFeed : public ::testing::Test {
 protected:
  // The routes are added before the server starts. The seed fixes the sequence of draws, which the
  // test of nineteen old memes in a row depends on.
  void SetUp() override {
    Paths::SetDataDir(dir.path);
    server.server().Get(R"(/m/.*)", [](const httplib::Request&, httplib::Response& res) { res.set_content(kJpeg, "image/jpeg"); });
    server.server().Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();
    PumpWebClientEachFrame(t.engine(), *web);
    Random::InitState(7);
  }

  // Loads the scene; its components start in the next frame.
  void Load(const std::string& sceneName = "Memes") {
    t.Load([this](Scene& scene) {
      record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      auto& config = scene.CreateObject("firebaseRemoteConfig").AddComponent<FirebaseRemoteConfig>();
      config.enabled = false;  // its values are the test's
      remoteConfig = &config;
      GameObject& holder = scene.CreateObject("memeManager");
      MemeManager& m = holder.AddComponent<MemeManager>();
      m.saveDataManager = record;
      m.remoteConfig = remoteConfig;
      m.meme = &scene.CreateObject("meme").AddComponent<Image>();
      m.buttonNext = &scene.CreateObject("buttonNext").AddComponent<Button>();
      m.newMemesText = &scene.CreateObject("newMemesText").AddComponent<Text>();
      auto hidden = [&](const char* name) -> Ref<GameObject> {
        GameObject& o = scene.CreateObject(name);
        o.SetActive(false);
        return &o;
      };
      m.newMemeWarningOnMeme = hidden("newMemeWarningOnMeme");
      m.secretVosko = hidden("secretVosko");
      m.bigPipi = hidden("bigPipi");
      m.lockedBigPipi = &scene.CreateObject("lockedBigPipi");
      m.showInterstitial = [this] { ++interstitials; };
      feed = &m;
    }, sceneName);
    // Awake has run by now but Start has not, so the components already find the record online
    // when they start in the frame below.
    record->isOnline = 1;
    t.Frame();
  }
  // The list arrives from the remote values.
  void Publish(const std::string& list) {
    // The list goes into the record before the values are marked as loaded, so the frame that sees
    // the mark also finds the list.
    record->tempMemeContainer = SharedText(list);
    remoteConfig->valuesLoaded = true;
    t.Frame();
  }
  // Puts a comma before each link but the first: Links(2) gives /m/0.jpg and /m/1.jpg with one
  // comma between them, so no empty entry arises.
  std::string Links(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + server.Url("/m/" + std::to_string(i) + ".jpg");
    return list;
  }
  // One press of the next button, and the frames its download takes.
  void Press() {
    feed->ShowMeme();
    t.Frame();
    t.Frame();
  }
  std::string Counter() { return feed->newMemesText->text; }

  // Members are built in this order and destroyed in reverse: the folder exists before the store
  // opens its file there, and is removed after the store is gone.
  test::TempDir dir;
  test::TestEngine t;
  test::Installed<WebClient> web;
  test::Installed<PreferencesStore> store{dir.path / "preferences.db"};
  test::RecordingGamesService games;
  test::LocalServer<> server;
  Ref<PlayerPrefsManager> record;
  Ref<FirebaseRemoteConfig> remoteConfig;
  Ref<MemeManager> feed;
  int interstitials = 0;
};

TEST_F(MemesFeed, FirstRunOnlineWithThreeLinks) {
  Load();
  EXPECT_EQ(Counter(), "Unseen Memes: 0") << "the list comes after the start";
  EXPECT_FALSE(record->seenAllMemesOnce) << "before any list, nothing counts as seen";
  // The threshold is drawn anew for a scene, so the test checks its range, 35 to 49 with both ends
  // included.
  EXPECT_GE(feed->randomForSecretVosko, 35);
  EXPECT_LE(feed->randomForSecretVosko, 49);

  Publish(Links(3));
  EXPECT_EQ(feed->nonEmptyElements, 3);
  Press();
  EXPECT_TRUE(feed->buttonReady);
  EXPECT_TRUE(feed->meme->sprite.encoded) << "the meme on screen";
  EXPECT_EQ(feed->CurrentMeme(), feed->url[feed->number]);
  // Three entries less the one just shown leaves 2.
  EXPECT_EQ(Counter(), "Unseen Memes: 2");
  EXPECT_TRUE(feed->newMemeWarningOnMeme->activeSelf());
  // The stored key is built from the position in the list, not from the link.
  EXPECT_EQ(store->GetInt("Meme" + std::to_string(feed->number)), 1);
  EXPECT_TRUE(store->HasKey("Meme0") && store->HasKey("Meme199")) << "all 200 positions are written";
  EXPECT_EQ(feed->countdownForAd, 1);
  EXPECT_EQ(feed->countdownForSecretVosko, 1);

  record->isOnline = 0;
  feed->NewMemeHandler();
  EXPECT_EQ(Counter(), "Unseen Memes: ??");
}

TEST_F(MemesFeed, TheNextButtonRestsWhileAMemeLoads) {
  Load();
  Publish(Links(3));
  feed->ShowMeme();
  // The flag falls inside the call itself; the button's own state is looked at after a frame.
  EXPECT_FALSE(feed->buttonReady);
  feed->ShowMeme();  // ignored: one load at a time
  t.Frame();
  EXPECT_FALSE(feed->buttonNext->interactable);
  t.Frame();
  t.Frame();
  EXPECT_TRUE(feed->buttonNext->interactable);
  // Two calls but one meme shown, so the ignored call has not been counted.
  EXPECT_EQ(feed->countdownForAd, 1);
}

TEST_F(MemesFeed, SeeingTheLastUnseenMemeUnlocksBigPipiAndTheAchievementFromTheNextFrame) {
  Load();
  Publish(Links(3));
  // A draw may repeat a seen meme, so three presses need not be enough. The bound of 30 ends the
  // loop if the flag never comes, and the assertion below then reports it.
  for (int i = 0; i < 30 && !record->seenAllMemesOnce; ++i) Press();
  ASSERT_TRUE(record->seenAllMemesOnce);
  EXPECT_EQ(Counter(), "Unseen Memes: 0");
  t.Frame();
  EXPECT_TRUE(feed->bigPipi->activeSelf());
  EXPECT_FALSE(feed->lockedBigPipi->activeSelf());
  // back() needs a non-empty list, so this has to stop the test when there was no request.
  ASSERT_FALSE(games.Of("unlock").empty());
  EXPECT_EQ(games.Of("unlock").back().id, GPGSIds::achievement_lord_of_the_memes);

  // Memes published later leave the sound unlocked.
  Publish(Links(5));
  // Two of the five entries are unseen now, yet the flag in the record does not fall back to
  // false.
  Press();
  EXPECT_TRUE(record->seenAllMemesOnce);
}

TEST_F(MemesFeed, ATrailingCommaIsAnEmptyEntryThatFailsAndIsNeverSeen) {
  Load();
  Publish(server.Url("/m/0.jpg") + "," + server.Url("/m/1.jpg") + ",");
  EXPECT_EQ(feed->nonEmptyElements, 3);
  EXPECT_EQ(feed->url[2], "");
  // Marks both real links as seen by hand, which leaves position 2 as the one unseen entry.
  feed->seenMemeCounter[0] = feed->seenMemeCounter[1] = true;
  Press();  // whatever it shows, the counter now counts the two seen
  const Sprite shown = feed->meme->sprite;
  // Steered to the first unseen position, the empty one: a failed download.
  feed->noNewMemeInAWhile = 19;
  // Together with the nineteen old memes set above, one unseen meme left makes the next press go
  // to the first unseen position instead of drawing.
  feed->numberOfNewMemes = 1;
  // Emptied here so that the message found below must come from the next press.
  Log::Clear();
  Press();
  EXPECT_EQ(feed->number, 2);
  EXPECT_TRUE(Log::Contains("Download failed"));
  EXPECT_TRUE(feed->buttonReady);
  EXPECT_TRUE(feed->meme->sprite == shown) << "the last picture stays";
  // A failed entry does not count as seen, so a list with an empty entry cannot become fully seen.
  EXPECT_FALSE(feed->seenMemeCounter[2]);
  EXPECT_FALSE(record->seenAllMemesOnce);
}

TEST_F(MemesFeed, AfterNineteenOldMemesInARowTheNextIsTheFirstUnseen) {
  Load();
  Publish(Links(100));
  // 99 of the 100 positions are seen and 60 is not, so the counter must read 1.
  for (int i = 0; i < 100; ++i) feed->seenMemeCounter[i] = i != 60;
  feed->NewMemeHandler();
  ASSERT_EQ(Counter(), "Unseen Memes: 1");
  // Old memes only (the seeded draws miss the unseen one): 19 in a row.
  for (int i = 0; i < 19; ++i) {
    // Relies on the seed from SetUp: one more draw anywhere before this loop shifts the sequence
    // and may hit position 60 early.
    Press();
    ASSERT_NE(feed->number, 60) << "the seeded draws were to miss it";
  }
  ASSERT_EQ(feed->noNewMemeInAWhile, 19);
  Press();
  EXPECT_EQ(feed->number, 60);
  EXPECT_EQ(feed->noNewMemeInAWhile, 0);
  EXPECT_TRUE(feed->newMemeWarningOnMeme->activeSelf());
}

TEST_F(MemesFeed, AtFiftyNineMemesThePressShowsAnInterstitialInstead) {
  Load();
  Publish(Links(3));
  Press();
  // Other seeds give other draws, so the outcome is shown not to hang on one lucky number.
  for (int seed = 0; seed < 5; ++seed) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    const std::string before = feed->currentMeme;
    const int shownBefore = feed->countdownForSecretVosko;
    // Set again in each round, since the interstitial puts the countdown back to 0.
    feed->countdownForAd = 59;
    Press();
    EXPECT_EQ(interstitials, seed + 1);
    EXPECT_EQ(feed->countdownForAd, 0);
    EXPECT_TRUE(feed->buttonReady);
    EXPECT_EQ(feed->currentMeme, before) << "no meme is loaded by this press";
    EXPECT_EQ(feed->countdownForSecretVosko, shownBefore);
  }
  // Unwired, the request is logged.
  feed->showInterstitial = nullptr;
  // The last round left 0 here; without this the press would load a meme and request nothing.
  feed->countdownForAd = 59;
  Press();
  EXPECT_TRUE(Log::Contains("Interstitial requested by the memes feed"));
}

TEST_F(MemesFeed, TheHiddenCreatorButtonPopsUpOnceAScene) {
  Load();
  // One below the threshold must not be enough; the threshold itself is, as the next step shows.
  feed->countdownForSecretVosko = feed->randomForSecretVosko - 1;
  t.Frame();
  EXPECT_FALSE(feed->secretVosko->activeSelf());
  feed->countdownForSecretVosko = feed->randomForSecretVosko;
  t.Frame();
  EXPECT_TRUE(feed->secretVosko->activeSelf());
  EXPECT_EQ(feed->countdownForSecretVosko, 0);
  feed->secretVosko->SetActive(false);  // tapped away
  // 100 lies above the highest threshold, 49, so the count alone would show the button again; it
  // stays hidden because it has already appeared in this scene.
  feed->countdownForSecretVosko = 100;
  t.Frame();
  EXPECT_FALSE(feed->secretVosko->activeSelf());
}

TEST_F(MemesFeed, SeenFlagsOutliveARestartAndTheCounterGoesOnFromThem) {
  Load();
  Publish(Links(3));
  Press();
  const int seen = feed->number;
  // Writes the flags to disk, where the second store opened below can read them.
  ASSERT_TRUE(store->Commit());

  {
    // Opened in a block of its own, so this second store is closed before the next scene loads.
    PreferencesStore reopened(dir.path / "preferences.db");
    EXPECT_EQ(reopened.GetInt("Meme" + std::to_string(seen)), 1);
  }
  // A new scene under another name plays the restart; feed and record now refer to its components.
  Load("Memes again");
  EXPECT_TRUE(feed->seenMemeCounter[seen]);
  Publish(Links(3));
  feed->NewMemeHandler();
  // The flag kept from the first scene counts against the new list: 3 less 1 is 2.
  EXPECT_EQ(Counter(), "Unseen Memes: 2");
}

TEST_F(MemesFeed, FailedDownloadKeepsThePictureAndTheCounts) {
  Load();
  Publish(Links(1));
  Press();
  const Sprite shown = feed->meme->sprite;
  Publish(server.Url("/down"));
  Press();
  EXPECT_EQ(feed->currentMeme, server.Url("/down")) << "the failed entry stays current";
  EXPECT_TRUE(feed->meme->sprite == shown);
  // Still the 1 from the first press, since the failed one adds nothing.
  EXPECT_EQ(feed->countdownForAd, 1);
  EXPECT_TRUE(feed->buttonReady);
}

TEST_F(MemesFeed, AListLongerThanTheCapacityUsesItsFirstTwoHundred) {
  Load();
  Publish(Links(250));
  EXPECT_EQ(feed->nonEmptyElements, MemeManager::kCapacity);
  // Position 199 is the last of the 200 kept; links 200 to 249 are dropped.
  EXPECT_EQ(feed->url[199], server.Url("/m/199.jpg"));
  // A shorter list later: the entries past it keep their texts, unused.
  Publish(Links(2));
  EXPECT_EQ(feed->nonEmptyElements, 2);
  EXPECT_EQ(feed->url[5], server.Url("/m/5.jpg"));
}

}  // namespace
}  // namespace vz
