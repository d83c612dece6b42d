/*
 * Follows a share from the call to the offer on the share sheet, with a web host on this machine
 * in place of the real one. A sound or meme call shows its toast at once, the answer comes in over
 * later frames, and after a second of game time the file is written to the cache and offered. The
 * tests step the clock to look on both sides of that second. Paths and settings have to be in
 * place before the content is loaded and the scene is built.
 */
#include "sharing/share_manager.h"

#include "sharing/cache_file_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "content/content.h"
#include "menus/toasts/show_toast.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/storage/paths.h"
#include "platform/storage/settings.h"
#include "platform/system/share_sheet.h"
#include "platform/system/toast_service.h"
#include "tests/platform/net/local_server.h"
#include "tests/platform/system/recording_programs.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"
#include "unlockables/easter_egg_and_other_unlockables.h"

namespace vz {
namespace {

// A missing file reads as an empty string, so comparing with the expected bytes also proves that
// the file exists.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The id a link of the table ends in.
std::string IdOf(const std::string& link) { return link.substr(link.rfind('=') + 1); }

// A file host on 127.0.0.1 that serves "/uc?export=download&id=ID" as the bytes "sound ID", or
// what the test set for that id, and notes each id asked for.
struct FileHost {
  test::LocalServer<> local;
  // The server answers on threads of its own, so the handler takes this lock before it touches the
  // two containers below.
  std::mutex mutex;
  std::vector<std::string> asked;
  std::map<std::string, std::pair<int, std::string>> answers;  // id: status, body

  FileHost() {
    local.server().Get("/uc", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string id = req.get_param_value("id");
      std::lock_guard lock(mutex);
      asked.push_back(id);
      // An id without an entry gets status 200 and a body that names it, so the file written later
      // tells which id was fetched.
      auto it = answers.find(id);
      res.status = it == answers.end() ? 200 : it->second.first;
      res.set_content(it == answers.end() ? "sound " + id : it->second.second, "audio/mpeg");
    });
    local.server().Get(R"(/memes/(.*))", [](const httplib::Request& req, httplib::Response& res) {
      // Echoes the part of the path after /memes/, so the body proves which link was asked for.
      res.set_content("picture " + std::string(req.matches[1]), "image/png");
    });
    local.Start();
  }
};

struct ShareManagerTest : ::testing::Test {
  test::TempDir dir;
  FileHost host;
  // Optional so that SetUp can load it late, after the paths and the settings are set.
  std::optional<test::Installed<Content>> content;
  test::Installed<ToastService> toasts;
  test::RecordingPrograms programs;
  // Refers to programs, which is therefore declared before it.
  test::Installed<ShareSheet> sheet{programs};
  WebClient client;
  Service<WebClient>::Scope clientInstalled{client};
  // Declared after client, so the engine that pumps it is destroyed first.
  test::TestEngine t;
  ShareManager* share = nullptr;
  EasterEggAndOtherUnlockables* unlockables = nullptr;

  void SetUp() override {
    Paths::SetDataDir(dir.path / "data");
    Paths::SetCacheDir(dir.path / "cache");
    Paths::EnsureExist();
    // Points the table's links at the local host, whose port is known only once it runs.
    Settings::LoadText("[links]\nhost = \"" + host.local.Url("") + "\"\n[pages]\nstore = \"https://store.example/vz\"\n");
    content.emplace(Content::Load(Paths::AssetsDir()));
    PumpWebClientEachFrame(t.engine(), client);
    t.Load([&](Scene& s) {
      auto& record = s.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      auto& o = s.CreateObject("shareManager");
      share = &o.AddComponent<ShareManager>();
      share->toastManager = &o.AddComponent<ShowToast>();
      unlockables = &s.CreateObject("unlockablesManager").AddComponent<EasterEggAndOtherUnlockables>();
      unlockables->saveDataManager = &record;
      unlockables->present = &s.CreateObject("present");
      unlockables->referalUnlocks.emplace_back(&s.CreateObject("thanks_slapper"));
      share->unlockablesManager = unlockables;
    });
    t.Frame();
    // Drops what the start may have shown, so a test sees the toasts of its own calls.
    toasts->TakeShown();
  }
  // The settings outlive the fixture; this replaces the text that names this test's host.
  void TearDown() override { Settings::LoadText(""); }

  std::string Id(const std::string& key) { return IdOf(Content::Current().links().Find(key)); }
  std::vector<std::string> CacheFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::CacheDir()))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ShareManagerTest, ASoundIsDownloadedWrittenToTheCacheASecondLaterAndOfferedOnTheSheet) {
  share->ShareSound("epic");
  EXPECT_EQ(share->mLoadPath, Content::Current().links().Find("epic"));
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Downloading Sound..."});
  t.Frame();  // the answer
  // 0.9 s is 54 frames, still short of the second; the 12 frames further down bring it to 1.1 s.
  t.Run(0.9);
  EXPECT_TRUE(CacheFiles().empty()) << "the write waits a second of game time";
  EXPECT_FALSE(sheet->open());
  t.Run(0.2);
  // The name is made of a fixed prefix, the key and .mp3, not of anything in the link.
  const std::filesystem::path file = Paths::CacheDir() / "voskozarn_epic.mp3";
  EXPECT_EQ(Read(file), "sound " + Id("epic"));
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"File successfully downloaded to " + file.string()});
  ASSERT_TRUE(sheet->open());
  EXPECT_EQ(sheet->offer().kind, ShareSheet::Kind::File);
  EXPECT_EQ(sheet->offer().content, std::filesystem::absolute(file).string());
}

TEST_F(ShareManagerTest, SharingASoundTwiceLeavesOneFileAndNoTemporaryOne) {
  share->ShareSound("epic");
  // The second call comes before a frame has run, so both downloads are under way together and end
  // in the same file name.
  share->ShareSound("epic");
  t.Run(1.5);
  // The full list is compared, so a leftover temporary file would show up here.
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{"voskozarn_epic.mp3"});
  // Each call still makes its own offer, though both name the same file.
  EXPECT_EQ(sheet->TakeOffered().size(), 2u);
}

TEST_F(ShareManagerTest, AKeyTheTableDoesNotHoldSharesTheFallbackFileUnderItsOwnName) {
  EXPECT_EQ(share->SoundList("no_such_sound"), share->SoundList("voskozarn"));
  EXPECT_EQ(share->SoundList(std::nullopt), share->SoundList("voskozarn"));
  share->ShareSound("voskozarn");
  share->ShareSound("no_such_sound");
  t.Run(1.5);
  // Both requests ask for the fallback's id; just the file name keeps the key that was asked for.
  EXPECT_EQ(host.asked, (std::vector<std::string>{Id("voskozarn"), Id("voskozarn")}));
  EXPECT_EQ(Read(Paths::CacheDir() / "voskozarn_no_such_sound.mp3"), "sound " + Id("voskozarn"));
}

TEST_F(ShareManagerTest, AFailedDownloadShowsOnlyItsFirstToastAndLeavesTheGoodFileAsItWas) {
  share->ShareSound("omg");
  t.Run(1.5);
  // A good copy from an earlier share, which the failures below must neither replace nor cut
  // short.
  const std::string good = Read(Paths::CacheDir() / "voskozarn_omg.mp3");
  ASSERT_FALSE(good.empty());
  sheet->TakeOffered();
  toasts->TakeShown();

  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"the network is off", [&] { client.SetNetworkEnabled(false); }},
      {"the host answers with an error", [&] { host.answers[Id("omg")] = {500, "partial"}; }},
      {"the body passes the cap", [&] {
         WebLimits limits;
         // Even the shortest answer starts with "sound ", six bytes, so a cap of 4 stops it.
         limits.maxBodyBytes = 4;
         client.SetLimits(limits);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    share->ShareSound("omg");
    // Twice the delay before a write, so a late write or offer would have happened by now.
    t.Run(2);
    // The toast about a finished download is missing, and no toast tells of the failure either.
    EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Downloading Sound..."});
    EXPECT_TRUE(sheet->TakeOffered().empty());
    EXPECT_EQ(Read(Paths::CacheDir() / "voskozarn_omg.mp3"), good);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"voskozarn_omg.mp3"});
    // Undoes all three arrangements, so that the next case fails for its own reason alone.
    client.SetNetworkEnabled(true);
    host.answers.clear();
    client.SetLimits(WebLimits{});
  }
}

TEST_F(ShareManagerTest, AKeyThatCouldNameAnotherFileIsRefusedBeforeAnyDownload) {
  // The key becomes part of a file name, and this one holds folder steps.
  share->ShareSound("../../data/playerdata");
  t.Run(1.5);
  // No request, no toast and no file: the call ends before its first visible step.
  EXPECT_TRUE(host.asked.empty());
  EXPECT_TRUE(toasts->TakeShown().empty());
  EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(ShareManagerTest, AMemeIsSharedFromItsLinkWithoutASecondToast) {
  const std::string link = host.local.Url("/memes/abc1234.jpg");
  share->ShareImage(link);
  EXPECT_EQ(share->mLoadPath, link);
  t.Run(1.5);
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Downloading Meme..."});
  // The name is "Meme" followed by the last part of the link: abc1234.jpg becomes Memeabc1234.jpg.
  EXPECT_EQ(Read(Paths::CacheDir() / "Memeabc1234.jpg"), "picture abc1234.jpg");
  ASSERT_TRUE(sheet->open());
  EXPECT_EQ(std::filesystem::path(sheet->offer().content).filename(), "Memeabc1234.jpg");
}

TEST_F(ShareManagerTest, AHostileMemeLinkStillWritesInsideTheCacheFolder) {
  // %2e stands for a dot and %2f for a slash, so the last part decodes to ../../evil.png.
  const std::string link = host.local.Url("/memes/%2e%2e%2f%2e%2e%2fevil.png");
  share->ShareImage(link);
  t.Run(1.5);
  const auto files = CacheFiles();
  ASSERT_EQ(files.size(), 1u);
  // The listing gives bare names from the cache folder, so a match with the computed name places
  // the file directly in it.
  EXPECT_EQ(files[0], CacheFileName::ForMeme(link));
  EXPECT_FALSE(std::filesystem::exists(dir.path / "evil.png"));
}

TEST_F(ShareManagerTest, TheInviteOffersItsTextASecondLaterAndEarnsTheRewardWhateverTheSheetDoes) {
  share->Invite();
  t.Run(0.9);
  EXPECT_FALSE(sheet->open());
  // The reward waits for the same second as the sheet; the call alone does not earn it.
  EXPECT_FALSE(unlockables->referalUnlocked);
  t.Run(0.2);
  ASSERT_TRUE(sheet->open());
  EXPECT_EQ(sheet->offer().kind, ShareSheet::Kind::Text);
  EXPECT_EQ(sheet->offer().content,
            "What's up Slapper, are you a fan of VoskoZarn? Then download his soundboard, do it now! \n "
            "https://store.example/vz");
  // Closed without a choice, and the reward below is there all the same.
  sheet->Dismiss();
  EXPECT_TRUE(unlockables->referalUnlocked);
  EXPECT_TRUE(unlockables->saveDataManager->referal);
  EXPECT_FALSE(unlockables->present->activeSelf());
  EXPECT_TRUE(unlockables->referalUnlocks[0]->activeSelf());
}

}  // namespace
}  // namespace vz
