#include "app/nrbf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/nrbf_reader.h"
#include "app/save_game.h"
#include "tests/app/nrbf_test_streams.h"

namespace vz {
namespace {

using test::Bytes;

// Where the member count of a file of our 46 members sits: header (17 bytes), the library record
// with our name, the class record's type, id and name.
struct Layout46 {
  static constexpr std::size_t kMemberCount = 17 + 1 + 4 + 1 + NrbfWriter::kLibraryName.size() + 1 + 4 + 1 + 8;
};

void Append(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}
void AppendInt(Bytes& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  Append(out, {int(u & 0xFF), int(u >> 8 & 0xFF), int(u >> 16 & 0xFF), int(u >> 24)});
}
void AppendText(Bytes& out, std::string_view s) {  // every text here is shorter than 128 bytes
  out.push_back(static_cast<std::uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// The whole file, byte by byte, as the format lays it out, for a record with one value of each kind.
TEST(NrbfWriterTest, WritesTheSaveFileRecordByRecord) {
  SaveGame save;
  save.megalovaniaKazoo = 2;  // member 2 of the file, though 31st in the record
  save.wtf = -3;
  save.unlocked4 = true;
  save.tempPuzzleScore = 0x01020304;
  save.newsText = "hi";
  save.tempMemeContainer = "";

  Bytes expected;
  Append(expected, {0});
  AppendInt(expected, 1);
  AppendInt(expected, -1);
  AppendInt(expected, 1);
  AppendInt(expected, 0);
  Append(expected, {12});
  AppendInt(expected, 2);
  AppendText(expected, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  Append(expected, {5});
  AppendInt(expected, 1);
  AppendText(expected, "SaveGame");
  AppendInt(expected, 46);
  for (const auto& m : test::kFileMembers) AppendText(expected, m.name);
  for (const auto& m : test::kFileMembers) Append(expected, {m.type == test::MT::String ? 1 : 0});
  for (const auto& m : test::kFileMembers)
    if (m.type != test::MT::String) Append(expected, {m.type == test::MT::Int32 ? 8 : 1});
  AppendInt(expected, 2);
  std::int32_t nextId = 3;
  for (const auto& m : test::kFileMembers) {
    if (m.name == "megalovaniaKazoo") AppendInt(expected, 2);
    else if (m.name == "wtf") AppendInt(expected, -3);
    else if (m.name == "tempPuzzleScore") Append(expected, {4, 3, 2, 1});
    else if (m.name == "unlocked4") Append(expected, {1});
    else if (m.name == "newsText") Append(expected, {6}), AppendInt(expected, nextId++), AppendText(expected, "hi");
    else if (m.name == "tempMemeContainer") Append(expected, {6}), AppendInt(expected, nextId++), AppendText(expected, "");
    else if (m.type == test::MT::Int32) AppendInt(expected, 0);
    else if (m.type == test::MT::Boolean) Append(expected, {0});
    else Append(expected, {10});
  }
  Append(expected, {11});

  Bytes written;
  NrbfWriter::Write(save, written);
  EXPECT_EQ(written, expected);
}

// Our files are what BinaryFormatter writes for the same record, but for the library's name; a
// text that two members share is one string and a reference, in both.
TEST(NrbfWriterTest, MatchesMonoByteForByte) {
  for (const char* fixture : {"defaults.bin", "full.bin", "shared_text.bin"}) {
    const Bytes mono = test::ReadFixture(fixture);
    auto save = NrbfReader::ReadSaveGame(mono);
    ASSERT_TRUE(save.has_value()) << fixture;
    // The header (17 bytes), then BinaryLibrary: type, id, one-byte name length, name.
    const std::size_t libraryEnd = 17 + 1 + 4 + 1 + mono[17 + 1 + 4];
    Bytes expected(mono.begin(), mono.begin() + 17);
    NrbfWriter(expected).BinaryLibrary(2, NrbfWriter::kLibraryName);
    expected.insert(expected.end(), mono.begin() + libraryEnd, mono.end());

    Bytes ours;
    NrbfWriter::Write(*save, ours);
    EXPECT_EQ(ours, expected) << fixture;
  }
}

std::size_t Count(const Bytes& bytes, std::string_view text) {
  std::size_t n = 0;
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), text.begin(), text.end())) != bytes.end(); ++at) ++n;
  return n;
}

// A newer version's members go back into the file after ours, so that the newer version finds
// them again; a text two of them share stays one string.
TEST(NrbfWriterTest, WritesANewerVersionsMembersBackAfterOurs) {
  auto newer = NrbfReader::ReadSaveGame(test::ReadFixture("newer_version.bin"));
  ASSERT_TRUE(newer.has_value());
  Bytes written;
  NrbfWriter::Write(*newer, written);
  EXPECT_EQ(NrbfReader::ReadSaveGame(written), newer);
  EXPECT_EQ(Count(written, "Vosko fan"), 1u);
  for (const char* name : {"skin3", "volume", "nickname", "firstPlayed", "muted", "grade", "coins", "motto"})
    EXPECT_EQ(Count(written, name), 1u) << name;
  // Our 46 members first, in our order, then theirs.
  EXPECT_EQ(written[Layout46::kMemberCount], 46 + 8);
  auto at = [&](std::string_view name) { return std::search(written.begin(), written.end(), name.begin(), name.end()); };
  EXPECT_EQ(at("nani"), written.begin() + Layout46::kMemberCount + 5);
  EXPECT_LT(at("dontDoItPlease"), at("skin3"));
}

// One text object in two fields (one assigned from the other) is written once; equal texts that
// are separate objects are written separately.
TEST(NrbfWriterTest, WritesASharedTextOnce) {
  SaveGame save;
  save.newsText = "the same news";
  save.oldNewsText = save.newsText;
  save.newsTitle = std::string("the same news");
  Bytes out;
  NrbfWriter::Write(save, out);
  EXPECT_EQ(Count(out, "the same news"), 2u);
  auto back = NrbfReader::ReadSaveGame(out);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, save);
  EXPECT_TRUE(back->oldNewsText.SharesTextWith(back->newsText));
  EXPECT_FALSE(back->newsTitle.SharesTextWith(back->newsText));
}

TEST(NrbfWriterTest, LengthPrefixUsesSevenBitGroups) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0x00}},          {1, {0x01}},          {127, {0x7F}},
      {128, {0x80, 0x01}},  {300, {0xAC, 0x02}},  {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},                {2097152, {0x80, 0x80, 0x80, 0x01}},
  };
  for (const auto& c : cases) {
    Bytes out;
    NrbfWriter(out).LengthPrefixedString(std::string(c.length, 'a'));
    ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.prefix.size()), c.prefix) << c.length;
  }
}

// Text that is not UTF-8 would make a file we cannot read back; it is written repaired instead.
TEST(NrbfWriterTest, RepairsTextThatIsNotUtf8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"ok \xC3\xA9", "ok \xC3\xA9"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xC3", "\xEF\xBF\xBD"},                              // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},              // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
  };
  for (const auto& c : cases) {
    SaveGame save;
    save.lastDay = c.in;
    Bytes out;
    NrbfWriter::Write(save, out);
    auto back = NrbfReader::ReadSaveGame(out);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->lastDay, c.out);
  }
}

}  // namespace
}  // namespace vz
