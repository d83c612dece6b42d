// The repository's sample content folder is complete and agrees with the app's own tables.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "backend/ad_table.h"
#include "backend/achievement_table.h"
#include "backend/content_folder.h"
#include "backend/leaderboard_table.h"
#include "tests/backend/backend_fixture.h"

namespace vz {
namespace {

const std::filesystem::path kRepo = VZ_SOURCE_DIR;
// Built from kRepo when the program starts, so it has to stay below it: objects at namespace scope
// in one file are initialised in the order they are written.
const std::filesystem::path kContent = kRepo / "assets" / "backend-content";

// Binary mode keeps the bytes as they are, which the signature checks below depend on. A file that
// cannot be opened gives an empty string and no error, so a caller notices it only when its own
// comparison fails.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The identifiers the app reports, as its constants name them.
std::set<std::string> AppIds(const std::string& prefix) {
  std::set<std::string> ids;
  std::string header = Read(kRepo / "online" / "gpgs_ids.h");
  // The first group is the identifier inside an X(...) entry, so X(achievement_true_slapper) gives
  // achievement_true_slapper. The group takes lowercase letters and underscores only; an
  // identifier with a digit would not be matched.
  std::regex value("X\\((" + prefix + "[a-z_]+)\\)");
  // The iterator refers to the header text and the regex without copying them, so both have to be
  // named locals that outlive the loop.
  for (std::sregex_iterator it(header.begin(), header.end(), value), end; it != end; ++it) ids.insert((*it)[1]);
  return ids;
}

TEST(SampleContent, HasTheAppsAchievementsWithBadgesAndTheThreeStepTotals) {
  auto table = backend::AchievementTable::Load(kContent / "achievements.json");
  std::set<std::string> ids;
  backend::ContentFolder folder(kContent);
  for (const auto& a : table.all()) {
    SCOPED_TRACE(a.id);
    ids.insert(a.id);
    EXPECT_FALSE(a.name.empty());
    EXPECT_FALSE(a.description.empty());
    // The icon is looked up through the content folder, as a public file, and the assertion guards
    // the dereference after it.
    auto icon = folder.PublicFile(a.icon);
    ASSERT_TRUE(icon);
    // These are the eight bytes every PNG file starts with, so an icon in another format under a
    // .png name fails.
    EXPECT_EQ(Read(*icon).substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  // The set of ids would swallow a repeated one, so the number of rows is pinned beside the
  // comparison with the app's header.
  EXPECT_EQ(table.all().size(), 25u);
  EXPECT_EQ(ids, AppIds("achievement_"));
  std::map<std::string, std::int64_t> incremental;
  for (const auto& a : table.all())
    if (a.incremental()) incremental[a.id] = a.totalSteps;
  // Comparing whole maps catches a changed total, a missing entry and an achievement that has
  // become incremental without being listed here.
  const std::map<std::string, std::int64_t> expected = {{"achievement_long_time_slapper", 10},
                                                        {"achievement_true_slapper", 100},
                                                        {"achievement_multiple_tester", 5}};
  EXPECT_EQ(incremental, expected);
}

TEST(SampleContent, HasTheAppsLeaderboardsInTheirOrders) {
  auto table = backend::LeaderboardTable::Load(kContent / "leaderboards.json");
  std::set<std::string> ids;
  for (const auto& b : table.all()) ids.insert(b.id);
  EXPECT_EQ(ids, AppIds("leaderboard_"));
  // On this board a lower value ranks better, unlike the two checked after it.
  EXPECT_FALSE(table.Find("leaderboard_slappers_puzzle_solvers")->higherIsBetter);
  EXPECT_TRUE(table.Find("leaderboard_slappers_hall_of_fame")->higherIsBetter);
  EXPECT_EQ(table.Find("leaderboard_slappers_hall_of_fame")->max, 100);
  EXPECT_TRUE(table.Find("leaderboard_slappers_quiz_records")->higherIsBetter);
}

TEST(SampleContent, EveryDownloadLinkHasItsMp3) {
  backend::ContentFolder folder(kContent);
  std::ifstream links(kRepo / "assets" / "links.tsv");
  std::string line;
  std::getline(links, line);  // header
  int rows = 0;
  while (std::getline(links, line)) {
    std::string key = line.substr(0, line.find('\t'));
    // The id is what follows "id=", and the 3 steps over those characters: a link ending in
    // "&id=abc" gives "abc".
    std::string id = line.substr(line.find("id=") + 3);
    SCOPED_TRACE(key);
    auto sound = folder.SoundFile(id);
    ASSERT_TRUE(sound);
    // The folder finds the sound by id alone, so comparing its key with the row's catches two ids
    // that have been swapped.
    EXPECT_EQ(sound->key, key);
    std::string head = Read(sound->file).substr(0, 3);
    // An MP3 opens with an ID3 tag or directly with a frame, whose first eleven bits are set:
    // 0xFF, then a byte with its top three bits on, as in 0xFB & 0xE0 == 0xE0. Without the cast a
    // signed char would hold -1 and not equal 0xFF.
    EXPECT_TRUE(head == "ID3" || (static_cast<unsigned char>(head[0]) == 0xFF && (head[1] & 0xE0) == 0xE0));
    ++rows;
  }
  // If links.tsv could not be opened the loop would run zero times and check nothing; the count
  // makes that fail.
  EXPECT_EQ(rows, 340);
}

TEST(SampleContent, ServesAHouseAdForEachOfTheAppsSevenAdUnitsWithItsMediaSmall) {
  // The app's default units, as its settings header names them.
  std::string header = Read(kRepo / "platform" / "ads" / "ad_identifiers.h");
  // Matches entries of the form X(name, "key", "vz-id") and captures the key and the id; the bare
  // name is not captured.
  std::regex unit("X\\([a-zA-Z]+, \"([a-z_]+)\", \"(vz-[a-z-]+)\"\\)");
  auto table = backend::AdTable::Load(kContent / "ads.json");
  backend::ContentFolder folder(kContent);
  int units = 0;
  for (std::sregex_iterator it(header.begin(), header.end(), unit), end; it != end; ++it, ++units) {
    const std::string key = (*it)[1], id = (*it)[2];
    SCOPED_TRACE(id);
    const backend::AdUnitDefinition* ad = table.Find(id);
    ASSERT_NE(ad, nullptr);
    // The format is the part of the key after its last underscore, so a key ending in "_rewarded"
    // gives "rewarded". With no underscore, npos + 1 wraps to 0 and the whole key is taken.
    const std::string format = key.substr(key.rfind('_') + 1);
    EXPECT_EQ(ad->format, format);
    // A rewarded unit is checked by its video, every other format by its picture.
    auto media = folder.PublicFile(format == "rewarded" ? ad->video : ad->picture);
    ASSERT_TRUE(media);
    const std::string head = Read(*media).substr(0, 4);
    if (format == "rewarded")
      EXPECT_EQ(head, "\x1a\x45\xdf\xa3") << "a WebM file";
    else
      EXPECT_TRUE(head == "\x89PNG" || head.substr(0, 3) == "\xff\xd8\xff") << "a PNG or a JPEG";
    // The limit is 262144 bytes, and a file of exactly that size already fails.
    EXPECT_LT(std::filesystem::file_size(*media), 256u * 1024) << "house ads stay small";
    if (format != "rewarded") {
      // Searching backwards from position 0 can match only at the very start, so this is a test
      // for the prefix.
      EXPECT_EQ(ad->target.rfind("https://", 0), 0u);
    }
  }
  EXPECT_EQ(units, 7);
}

TEST(SampleContent, TheRemoteValuesHaveNewsAndAtLeastThirtyMemesThatAllExist) {
  // Declared before the server so that it is destroyed after it: the database lies in this folder
  // for as long as the server lives.
  test::TempDir dir;
  backend::BackendOptions o;
  o.content = kContent;
  o.database = (dir.path / "sample.db").string();
  o.publicUrl = "http://backend.test";
  o.log = [](const std::string&) {};
  backend::BackendServer server(o);
  httplib::Client http("127.0.0.1", server.Start());
  auto r = http.Get("/v1/remote-config");
  ASSERT_EQ(r->status, 200);
  auto values = nlohmann::json::parse(r->body);
  for (const char* key : {"newsAndUpdates1", "newsAndUpdates2", "newsAndUpdates3", "memes"}) {
    ASSERT_TRUE(values.contains(key)) << key;
    EXPECT_FALSE(values[key].get<std::string>().empty()) << key;
  }
  // The third news value is itself a picture link, so it goes through the same checks as the
  // memes.
  std::vector<std::string> pictures = {values["newsAndUpdates3"]};
  std::string memes = values["memes"];
  int count = 0;
  // Splits at the commas. For "a,b" start goes 0, 2, 4 and count ends at 2; the last piece has no
  // comma, so its end is clamped to the size. An empty piece, as after a trailing comma, is kept
  // and fails the prefix check below.
  for (std::size_t start = 0; start <= memes.size(); ++count) {
    std::size_t end = std::min(memes.find(',', start), memes.size());
    pictures.push_back(memes.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_GE(count, 30);
  std::set<std::string> savedNames;
  for (const std::string& link : pictures) {
    SCOPED_TRACE(link);
    ASSERT_EQ(link.rfind("http://backend.test/content/", 0), 0u);
    auto picture = http.Get(link.substr(std::string("http://backend.test").size()).c_str());
    ASSERT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
    // The prefix asserted above is longer than 11 characters, so the subtraction cannot wrap.
    savedNames.insert(link.substr(link.size() - 11));  // the app saves a shared meme by these
  }
  // Two links with the same last 11 characters would make the set smaller than the list, and one
  // saved picture would take the other's name.
  EXPECT_EQ(savedNames.size(), pictures.size());
  EXPECT_EQ(http.Get("/uc?export=download&id=1LzBEyLCwG7ti0nb7UNwaADCGrzidlcFe")->status, 200);
}

}  // namespace
}  // namespace vz
