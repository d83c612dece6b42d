#include "sharing/cache_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vz {
namespace {

TEST(CacheFileName, ASoundKeyOfLettersDigitsAndUnderscoresNamesItsFile) {
  EXPECT_EQ(CacheFileName::ForSound("epic"), "voskozarn_epic.mp3");
  EXPECT_EQ(CacheFileName::ForSound("stronzo69"), "voskozarn_stronzo69.mp3");
  EXPECT_EQ(CacheFileName::ForSound("Not_Lower_Case"), "voskozarn_Not_Lower_Case.mp3");
  for (const char* key : {"../epic", "a/b", "-x", "sp ace", "dot.", "caf\xc3\xa9"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(CacheFileName::ForSound(key), std::nullopt);
  }
  EXPECT_EQ(CacheFileName::ForSound(std::string("ep\0ic", 5)), std::nullopt);
}

// Whatever the link, the name is one plain file name in the cache folder.
void ExpectPlainName(const std::string& name) {
  ASSERT_EQ(name.rfind("Meme", 0), 0u) << name;
  for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.') << name;
  EXPECT_NE(name, ".");
  EXPECT_NE(name, "..");
}

TEST(CacheFileName, AMemeKeepsItsLinksPlainLastElevenCharacters) {
  EXPECT_EQ(CacheFileName::ForMeme("http://127.0.0.1:8765/content/memes/abc1234.jpg"), "Memeabc1234.jpg");
  EXPECT_EQ(CacheFileName::ForMeme("https://x.org/pictures/meme_00-7.png"), "Mememe_00-7.png");
  // Dots are plain in an ending, and behind "Meme" they can never name "." or "..".
  EXPECT_EQ(CacheFileName::ForMeme("https://x.org/..........."), "Meme...........");
  // Two links that end alike name the same file: the later share replaces it, as the cache keeps
  // one file per ending.
  EXPECT_EQ(CacheFileName::ForMeme("https://a.org/x/abc1234.jpg"), CacheFileName::ForMeme("https://b.org/y/abc1234.jpg"));
}

TEST(CacheFileName, AHostileOrShortMemeLinkGetsAHashOfTheWholeLinkAndItsExtension) {
  struct Case {
    const char* name;
    std::string link;
    const char* extension;
  };
  const Case cases[] = {
      {"climbing out", "https://x.org/a/../../../etc/passwd", ""},
      {"escaped climb", "https://x.org/%2e%2e%2f%2e%2e%2fevil.png", ".png"},
      {"a slash in the ending", "https://x.org/pics/ab/cd.png", ".png"},
      {"a leading dash", "-rf.png", ".png"},
      {"a NUL", std::string("https://x.org/abc\0defg.jpg", 26), ".jpg"},
      {"shorter than eleven", "a.gif", ".gif"},
      {"empty", "", ""},
      {"a query with spaces", "https://x.org/p.jpeg?size=big one", ".jpeg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = CacheFileName::ForMeme(c.link);
    ExpectPlainName(name);
    EXPECT_EQ(name.size(), 4 + 16 + std::string(c.extension).size()) << name;
    EXPECT_TRUE(name.ends_with(c.extension)) << name;
  }
  // Hashes of different links differ, so two hostile links with the same ending do not clash.
  EXPECT_NE(CacheFileName::ForMeme("https://a.org/x/../a b.png"), CacheFileName::ForMeme("https://b.org/y/../a b.png"));
  EXPECT_EQ(CacheFileName::ForMeme("a.gif"), CacheFileName::ForMeme("a.gif"));
}

}  // namespace
}  // namespace vz
