/*
 * Tests the news panel from the picture check up to the whole panel in a scene. The first part
 * feeds byte strings straight to the picture check. The rest sets news values in the player
 * record, opens the panel and looks at the unread marker, the texts, the picture and the
 * scrollbar. Pictures come from a local server that also offers broken, oversized and missing
 * ones, which must leave the panel as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "online/gpgs_ids.h"
#include "online/network_picture.h"
#include "online/play_games_controller.h"
#include "platform/engine/log.h"
#include "platform/ui/layout.h"
#include "tests/online/online_scene.h"

namespace vz {
namespace {

// Gives an empty string when the file cannot be opened, so tests that need the content check its
// size first.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kJpeg = FileText(std::string(VZ_SOURCE_DIR) + "/assets/backend-content/public/news/news_01.jpg");
const std::string kPng = FileText(std::string(VZ_SOURCE_DIR) + "/assets/Pictures/icon_news.png");

// A PNG's start whose header claims the given size.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte first.
  // A width of 4097 is therefore written as 0, 0, 16, 1.
  std::string png = kPng;
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// The span only points into the string, so the string must outlive it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(NetworkPicture, TakesOnlyWholePngAndJpegPicturesOfASizeItCanShow) {
  // These checks come before the table because building its rows writes into bytes 16 to 23 of the
  // PNG and cuts both files, which needs files that were really read.
  ASSERT_GT(kJpeg.size(), 1000u);
  ASSERT_GT(kPng.size(), 100u);
  // The rows with 4097 on one side and 16 on the other show that each side is limited by itself,
  // since their area is small. The cut files still begin like real pictures, so a look at the
  // first bytes alone would not refuse them.
  const struct {
    const char* name;
    std::string bytes;
    bool taken;
  } cases[] = {
      {"a JPEG", kJpeg, true},
      {"a PNG", kPng, true},
      {"text called .png", "<html>not found</html>", false},
      {"nothing", "", false},
      {"a PNG claiming 65535 x 65535", PngClaiming(65535, 65535), false},
      {"a PNG claiming 4097 x 16", PngClaiming(4097, 16), false},
      {"a PNG claiming 16 x 4097", PngClaiming(16, 4097), false},
      {"a PNG claiming 0 x 16", PngClaiming(0, 16), false},
      {"a truncated JPEG", kJpeg.substr(0, kJpeg.size() / 2), false},
      {"a JPEG cut inside its header", kJpeg.substr(0, 20), false},
      {"a truncated PNG", kPng.substr(0, kPng.size() - 20), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty refusal means the picture is taken; otherwise it holds the reason, which is printed
    // if the check fails.
    EXPECT_EQ(NetworkPicture::Refusal(Bytes(c.bytes)).empty(), c.taken) << NetworkPicture::Refusal(Bytes(c.bytes));
  }
}

// The news panel of the connectivity component, its pictures served on 127.0.0.1.
class NewsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures.server().Get("/news.jpg", [](const httplib::Request&, httplib::Response& res) { res.set_content(kJpeg, "image/jpeg"); });
    // The address and the content type both claim a PNG while the body is HTML, so only a look at
    // the bytes can refuse it.
    pictures.server().Get("/text.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>oops</html>", "image/png"); });
    pictures.server().Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngClaiming(65535, 65535), "image/png");
    });
    pictures.server().Get("/cut.jpg", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kJpeg.substr(0, kJpeg.size() / 2), "image/jpeg");
    });
    pictures.server().Get("/100mb.jpg", [](const httplib::Request&, httplib::Response& res) {
      // A JPEG's start, then 100 MB: the download stops long before the end.
      constexpr std::size_t kTotal = 100u << 20;
      // Called again and again with the offset reached so far, so the 100 MB are never held in
      // memory at once. The result of the write is passed on, which ends the transfer once the
      // client has gone.
      res.set_content_provider(kTotal, "image/jpeg", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        std::string chunk = offset == 0 ? kJpeg.substr(0, 600) : std::string(64 * 1024, '\0');
        // Trims the last piece to the announced length. After the first 600 bytes come pieces of
        // 65536, and the last one shrinks to 64936.
        chunk.resize(std::min(chunk.size(), kTotal - offset));
        return sink.write(chunk.data(), chunk.size());
      });
    });
    pictures.Start();
    scene.Start(test::OnlineScene::Probe::Answers, true, false);
  }

  PlayGamesController& c() { return scene.c(); }
  PlayerPrefsManager& record() { return *scene.record; }
  // The address must be in the record before the panel opens, because opening starts the download.
  // The three frames then let the result reach the panel.
  void Open(const std::string& picture) {
    record().newsPicture = SharedText(pictures.Url(picture));
    c().NewsOpened();
    scene.Frames(3);
  }

  test::OnlineScene scene;
  test::LocalServer<> pictures;
};

TEST_F(NewsPanel, MarkerShowsWhileTheBodyDiffersFromTheLastReadOne) {
  // Absent and empty news differ: two empty texts count as read, while absent news shows the
  // marker even if nothing was read before.
  const struct {
    const char* name;
    SharedText newsText, oldNewsText;
    bool shown;
  } cases[] = {
      {"both absent", std::nullopt, std::nullopt, true},
      {"both empty", "", "", false},
      {"empty news, nothing read", "", std::nullopt, true},
      {"news read", "Hello", "Hello", false},
      {"new news", "Hello again", "Hello", true},
      {"news gone", std::nullopt, "Hello", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    record().newsText = row.newsText;
    record().oldNewsText = row.oldNewsText;
    // Sets the marker to the opposite of what is expected, so a check that left it alone would
    // fail the row.
    c().newUpdateTextWarning->SetActive(!row.shown);
    c().CheckUpdateNotes();
    EXPECT_EQ(c().newUpdateTextWarning->activeSelf(), row.shown);
  }
}

// No check is called here: starting the scene online must have run it already, with the result of
// the row where both texts are absent.
TEST_F(NewsPanel, LaunchCheckEvaluatesTheMarker) {
  // The scene started online with a fresh record: no news, none read.
  EXPECT_TRUE(c().newUpdateTextWarning->activeSelf());
  EXPECT_FALSE(c().newsBody1.has_value());
}

TEST_F(NewsPanel, OpeningRecordsTheBodyLastComparedAndShowsTheTexts) {
  record().newsText = SharedText("Old news");
  // This comparison fixes "Old news" as the body that the next opening will record as read, even
  // though the record changes before then.
  c().CheckUpdateNotes();
  record().newsText = SharedText("Newer news");  // fetched since the marker was evaluated
  record().newsTitle = SharedText("Two  words");
  c().NewsOpened();
  EXPECT_EQ(record().oldNewsText, SharedText("Old news"));
  EXPECT_TRUE(record().newsSeenOnce);
  EXPECT_TRUE(c().newUpdateTextWarning->activeSelf()) << "the newer body is still unread";
  EXPECT_EQ(c().newsTitleText->text, "Two\nwords");
  EXPECT_EQ(c().newsBodyText->text, "Newer news");
  ASSERT_EQ(scene.games.Of("unlock").size(), 1u);
  EXPECT_EQ(scene.games.Of("unlock")[0].id, GPGSIds::achievement_up_to_date);

  // The first opening also compared the newer body, so this one records "Newer news" and the
  // marker goes out.
  c().NewsOpened();
  EXPECT_EQ(record().oldNewsText, SharedText("Newer news"));
  EXPECT_FALSE(c().newUpdateTextWarning->activeSelf());
  EXPECT_EQ(scene.games.Of("unlock").size(), 2u) << "reported at every opening";
}

// Pairs are taken from the left without overlap. Three blanks give a line break and one remaining
// blank, and four give two breaks. An absent text becomes an empty one.
TEST(NewsText, TwoBlanksAreALineBreakLeftToRight) {
  const std::pair<const char*, const char*> cases[] = {
      {"a  b", "a\nb"}, {"a    b", "a\n\nb"}, {"a   b", "a\n b"}, {"a b", "a b"}, {"  ", "\n"}, {"", ""}};
  for (const auto& [written, shown] : cases) {
    SCOPED_TRACE(written);
    EXPECT_EQ(PlayGamesController::WithLineBreaks(SharedText(written)), shown);
  }
  EXPECT_EQ(PlayGamesController::WithLineBreaks(std::nullopt), "");
}

TEST_F(NewsPanel, PictureIsShownAndTheTextScrollsOnlyWhenTallerThanItsArea) {
  Open("/news.jpg");
  ASSERT_TRUE(c().newsImage->sprite.encoded);
  EXPECT_EQ(c().newsImage->sprite.encoded->size(), kJpeg.size());
  EXPECT_EQ(c().newsPicture, pictures.Url("/news.jpg"));
  EXPECT_FALSE(c().newsBody->GetComponent<ScrollRect>()->vertical) << "300 units of text in 400";
  EXPECT_FALSE(c().newsScrollbar->activeSelf());

  // At 900 units the text is taller than its area of 400. The panel is opened again because the
  // heights are compared only when a picture has arrived.
  c().textBox->layout = LayoutBox::Rect(0, 0, 800, 900);
  Open("/news.jpg");
  EXPECT_TRUE(c().newsBody->GetComponent<ScrollRect>()->vertical);
  EXPECT_TRUE(c().newsScrollbar->activeSelf());
}

TEST_F(NewsPanel, RefusedOrFailedPictureKeepsThePanelAsItWas) {
  Open("/news.jpg");
  // Keeps the sprite of the good picture, so that each refused one can be compared with it.
  const Sprite shown = c().newsImage->sprite;
  ASSERT_TRUE(shown.encoded);
  c().textBox->layout = LayoutBox::Rect(0, 0, 800, 900);  // would scroll, were the heights compared
  // One path for each kind of failure: wrong content, too large a size, a cut file, too long a
  // download, and an address the server does not know.
  for (const char* path : {"/text.png", "/huge.png", "/cut.jpg", "/100mb.jpg", "/missing.jpg"}) {
    SCOPED_TRACE(path);
    Open(path);
    EXPECT_TRUE(c().newsImage->sprite == shown);
    EXPECT_FALSE(c().newsScrollbar->activeSelf());
    EXPECT_TRUE(Log::Contains("News picture not shown: "));
    // Emptied after each path, so the next one must log its own refusal.
    Log::Clear();
  }
  // No address at all is a failed download too.
  record().newsPicture = SharedText("");
  c().NewsOpened();
  scene.Frames(3);
  EXPECT_TRUE(c().newsImage->sprite == shown);
}

}  // namespace
}  // namespace vz
