/*
 * Drives NrbfReader::ReadSaveGame with streams from three sources: records written by NrbfWriter,
 * fixture files, and streams that BuildStream makes from a StreamShape, which sets the ids, the
 * names, the member list and how each value is written. Tests of accepted input compare the whole
 * record, members unknown to it included; tests of refused input expect an empty optional. Damage
 * is done either to the shape, before the stream is built, or to single bytes of a finished stream
 * at the offsets in Layout.
 */
#include "app/nrbf_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/nrbf_writer.h"
#include "tests/app/nrbf_test_streams.h"
#include "tests/app/save_test_support.h"

namespace vz {
namespace {

using test::Bytes;
using test::BuildStream;
using test::MT;
using test::StreamShape;

TEST(NrbfReaderTest, RoundTripKeepsEveryField) {
  SaveGame defaults;  // absent texts go out as ObjectNull and come back absent
  // The two records complement each other: the default one has its texts absent, while the other
  // gives fields distinct values, so two members swapped by reader or writer would not compare
  // equal.
  for (const SaveGame& save : {defaults, test::Distinct()}) {
    Bytes bytes;
    NrbfWriter::Write(save, bytes);
    auto back = NrbfReader::ReadSaveGame(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, save);
  }
}

// Files written by Mono's BinaryFormatter (tools/nrbf-fixtures).
TEST(NrbfReaderTest, ReadsMonoDefaults) {
  auto save = NrbfReader::ReadSaveGame(test::ReadFixture("defaults.bin"));
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(*save, SaveGame{});
}

TEST(NrbfReaderTest, ReadsMonoFullRecord) {
  auto save = NrbfReader::ReadSaveGame(test::ReadFixture("full.bin"));
  ASSERT_TRUE(save.has_value());
  // The fixture program gives member n of the file the value n * 1000 + 7, with three exceptions.
  test::ForEachField(*save, [&](std::string_view name, const auto& field) {
    using T = std::decay_t<decltype(field)>;
    // Integers and Booleans are checked here by type; the text fields match neither branch and are
    // checked by name below. File positions count from 1, so tempPuzzleScore, at index 27 of the
    // member list, is number 28 and holds 28 * 1000 + 7 = 28007.
    if constexpr (std::is_same_v<T, std::int32_t>) {
      // The three exceptions cover both ends of the 32-bit range and a small negative number,
      // which a wrong sign or byte order would change.
      if (name == "nani") EXPECT_EQ(field, INT_MIN);
      else if (name == "dontDoItPlease") EXPECT_EQ(field, INT_MAX);
      else if (name == "soundCounter") EXPECT_EQ(field, -5);
      else EXPECT_EQ(field, test::FilePosition(name) * 1000 + 7) << name;
    } else if constexpr (std::is_same_v<T, bool>) {
      EXPECT_TRUE(field) << name;
    }
  });
  EXPECT_EQ(save->megalovaniaKazoo, 2007);
  EXPECT_EQ(save->tempPuzzleScore, 28007);
  EXPECT_EQ(save->lastDay, "12/31");
  EXPECT_EQ(save->newsTitle, "Новости: Ünïcödé ✓ 🎉");
  // A length above 127 no longer fits one prefix byte. 150 goes out as 0x96 0x01: the low seven
  // bits, 22, with the continuation bit set, then 1 for the remaining 128.
  EXPECT_EQ(save->newsText, "Breaking: " + std::string(120, 'x') + " — конец 🎤");  // 150 bytes
  EXPECT_EQ(save->oldNewsText, "old news");
  EXPECT_EQ(save->newsPicture, "https://example.org/news.png");
  EXPECT_EQ(save->tempMemeContainer, "meme1.png,meme2.png,мем3.png");
}

// The file holds the repeated text once, and the second member only refers to it by object id; the
// reader has to resolve that reference to the same text.
TEST(NrbfReaderTest, ReadsMonoSharedTextAsMemberReference) {
  auto save = NrbfReader::ReadSaveGame(test::ReadFixture("shared_text.bin"));
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->newsText, "Read all about it");
  EXPECT_EQ(save->oldNewsText, "Read all about it");
  EXPECT_EQ(save->newsTitle, "Same news");
  EXPECT_EQ(save->tempPuzzleScore, 12);
  EXPECT_TRUE(save->unlocked4);
  EXPECT_FALSE(save->newsPicture.has_value());
}

// A newer version of the app, as Mono writes its record (tools/nrbf-fixtures): members it added
// in the middle and at the end, of types ours has none of, are kept as read.
TEST(NrbfReaderTest, KeepsTheMembersOfANewerVersion) {
  auto save = NrbfReader::ReadSaveGame(test::ReadFixture("newer_version.bin"));
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->bestScore, 64);
  EXPECT_EQ(save->newsText, "news");
  const struct {
    const char* name;
    // Is 0 for a text, which then sits in text while value stays empty. Other codes keep the
    // member's raw bytes in value, numbers with the low byte first: Int32 -77 is 0xFFFFFFB3 and so
    // starts with B3.
    std::uint8_t primitiveType;
    // Holds the value exactly as it stood in the file, so a Decimal keeps its length byte: 5, then
    // the five characters of 12.50.
    Bytes value;
    SharedText text;
  } expected[] = {
      {"skin3", 8, {0xB3, 0xFF, 0xFF, 0xFF}, {}},                             // Int32 -77
      {"volume", 6, {0, 0, 0, 0, 0, 0, 0xE8, 0x3F}, {}},                      // Double 0.75
      {"nickname", 0, {}, "Vosko fan"},                                      // String
      {"firstPlayed", 9, {0x00, 0x00, 0xB3, 0xA6, 0x9E, 0xA1, 0xDA, 0x08}, {}},  // Int64
      {"muted", 1, {1}, {}},                                                 // Boolean
      {"grade", 3, {0xC3, 0xA9}, {}},                                        // Char 'é' in UTF-8
      {"coins", 5, {5, '1', '2', '.', '5', '0'}, {}},                        // Decimal as text
      {"motto", 0, {}, "Vosko fan"},                                         // a reference to nickname's
  };
  // Must stop the test on a mismatch, since the loop and the last check index into this list.
  ASSERT_EQ(save->unknownMembers.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const UnknownMember& m = save->unknownMembers[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(m.name, expected[i].name);
    EXPECT_EQ(m.primitiveType, expected[i].primitiveType);
    EXPECT_EQ(m.value, expected[i].value);
    EXPECT_EQ(m.text, expected[i].text);
  }
  // Equal text alone would not show this: entry 7, motto, must use the very string that entry 2,
  // nickname, holds.
  EXPECT_TRUE(save->unknownMembers[7].text.SharesTextWith(save->unknownMembers[2].text))
      << "a reference shares its text instead of copying it";
}

// Every primitive type a newer version may give a member, read as bytes and written back as read.
TEST(NrbfReaderTest, KeepsUnknownMembersOfEveryPrimitiveType) {
  // The reader must know each type's width from its code alone. Most widths are fixed, but a Char
  // takes as many bytes as its UTF-8 form, here 1 and 4, and a Decimal is a length byte followed
  // by that much text.
  const struct {
    std::uint8_t code;
    Bytes value;
  } cases[] = {
      {1, {1}},          {2, {0xFE}},      {3, {'x'}},          {3, {0xF0, 0x9F, 0x8E, 0x89}},
      {5, {3, '1', '.', '5'}},             {6, Bytes(8, 0x40)}, {7, {1, 2}},   {8, {1, 2, 3, 4}},
      {9, Bytes(8, 9)},  {10, {0x80}},     {11, {0, 0, 0x80, 0x3F}},            {12, Bytes(8, 12)},
      {13, Bytes(8, 13)}, {14, {1, 0}},    {15, {1, 0, 0, 0}},  {16, Bytes(8, 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    StreamShape shape;
    // Placed among the known members rather than at the end, so taking too many or too few bytes
    // for it would also throw off the members that follow.
    shape.members.insert(shape.members.begin() + 3, {"later", MT::Primitive, c.code});
    shape.writeValue = [&c](NrbfWriter& w, Bytes& out, const NrbfWriter::Member& m) {
      if (m.name == "later") out.insert(out.end(), c.value.begin(), c.value.end());
      else test::WriteInitialValue(w, m);
    };
    auto save = NrbfReader::ReadSaveGame(BuildStream(shape));
    ASSERT_TRUE(save.has_value());
    ASSERT_EQ(save->unknownMembers.size(), 1u);
    EXPECT_EQ(save->unknownMembers[0].primitiveType, c.code);
    EXPECT_EQ(save->unknownMembers[0].value, c.value);
    // Writes the record out and reads it again, so a value that is kept but written back wrongly
    // is caught too. Both sides of the comparison are optionals, and an empty second read fails it
    // because save is known to hold a record.
    Bytes again;
    NrbfWriter::Write(*save, again);
    EXPECT_EQ(NrbfReader::ReadSaveGame(again), save);
  }
}

TEST(NrbfReaderTest, RejectsMonoObjectOfAnotherClass) {
  EXPECT_FALSE(NrbfReader::ReadSaveGame(test::ReadFixture("other_class.bin")).has_value());
}

// Variants a .NET serializer may write: all of them read back as the same record.
TEST(NrbfReaderTest, AcceptsWhatADotNetWriterMayProduce) {
  // Makes a value writer that remembers whether the shared string is already out. With firstId 6
  // the first news body is written as string 6, the second as a reference to 6, and the title
  // takes id 13 so that it cannot clash.
  auto withTexts = [](std::int32_t firstId) {
    // The lambda is mutable because written changes between members of one stream; a stream that
    // starts with written already true would refer to a string it never held.
    return [id = firstId, written = false](NrbfWriter& w, Bytes&, const NrbfWriter::Member& m) mutable {
      // The two news bodies are one string object: whichever comes first holds it.
      if (m.name == "newsText" || m.name == "oldNewsText") {
        if (written) w.MemberReference(id);
        else w.BinaryObjectString(id, "shared");
        written = true;
      } else if (m.name == "newsTitle") w.BinaryObjectString(id + 7, "title");
      else if (m.type == MT::Int32) w.Int32(test::FilePosition(m.name));
      else if (m.type == MT::Boolean) w.Boolean(m.name == "unlocked4");
      else w.ObjectNull();
    };
  };
  SaveGame expected;
  test::ForEachField(expected, [](std::string_view name, auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::int32_t>) field = test::FilePosition(name);
  });
  expected.unlocked4 = true;
  expected.newsText = expected.oldNewsText = "shared";
  expected.newsTitle = "title";

  struct Case {
    const char* what;
    StreamShape shape;
    std::vector<UnknownMember> unknown = {};  // kept as read
  };
  std::vector<Case> cases;
  cases.push_back({"ids as we write them", {}});
  cases.push_back({"large object ids", {.rootId = 1000000, .objectId = 1000000}});
  cases.push_back({"odd library id and name", {.libraryId = -42, .classLibraryId = -42, .libraryName = "Other, Version=9.9"}});
  StreamShape reversed;
  // Now oldNewsText comes before newsText, so the reference runs the other way; fields must be
  // matched by name and not by position.
  std::reverse(reversed.members.begin(), reversed.members.end());
  cases.push_back({"members in reverse order", reversed});
  StreamShape extra;
  extra.members.insert(extra.members.begin() + 5, {{"addedLater", MT::String}, {"addedCount", MT::Int32}});
  cases.push_back({"members the record does not have", extra,
                   {{.name = "addedLater"}, {.name = "addedCount", .primitiveType = 8, .value = {0xFF, 0xFF, 0xFF, 0xFF}}}});

  for (auto& c : cases) {
    // Each case gets a fresh writer, so written starts false, and string ids counted from the
    // case's own object id, so they never equal it.
    c.shape.writeValue = withTexts(c.shape.objectId + 5);
    auto save = NrbfReader::ReadSaveGame(BuildStream(c.shape));
    ASSERT_TRUE(save.has_value()) << c.what;
    expected.unknownMembers = c.unknown;
    EXPECT_EQ(*save, expected) << c.what;
  }
}

// A valid stream of an all-initial record, and where its parts begin.
struct Layout {
  // The header is one type byte, the root id and the header id, 4 bytes each, so the major version
  // starts at 1 + 4 + 4 = 9. With the two 4-byte version numbers the header is 17 bytes long.
  static constexpr std::size_t kMajorVersion = 9;
  // After the header come the library record's type byte and 4-byte id, which puts the name's
  // length at 22. The next offsets count one byte for that length, so they hold only while the
  // library name is shorter than 128 bytes.
  static constexpr std::size_t kLibraryNamePrefix = 17 + 1 + 4;
  static constexpr std::size_t kClassRecord = kLibraryNamePrefix + 1 + NrbfWriter::kLibraryName.size();
  static constexpr std::size_t kClassNamePrefix = kClassRecord + 1 + 4;
  // Skips the class name's length byte and the 8 letters of "SaveGame" to reach the 4-byte member
  // count.
  static constexpr std::size_t kMemberCount = kClassNamePrefix + 1 + 8;
};

// Replaces erase bytes at offset at with insert; insert may differ in length, which shifts the
// rest of the stream. An offset of SIZE_MAX appends insert and ignores erase.
struct Edit {
  const char* what;
  std::size_t at;
  std::size_t erase;
  Bytes insert;
};

// Starts from a fresh valid stream on every call, so edits never add up.
Bytes Edited(const Edit& e) {
  Bytes bytes = BuildStream({});
  if (e.at == SIZE_MAX) {  // at the end
    bytes.insert(bytes.end(), e.insert.begin(), e.insert.end());
    return bytes;
  }
  bytes.erase(bytes.begin() + e.at, bytes.begin() + e.at + e.erase);
  bytes.insert(bytes.begin() + e.at, e.insert.begin(), e.insert.end());
  return bytes;
}

TEST(NrbfReaderTest, AcceptsLongerLengthPrefixesAndTrailingBytes) {
  // Guards the offsets in Layout: if the stream's front part changed, the edits would hit the
  // wrong bytes, and this stops the test first.
  ASSERT_EQ(BuildStream({})[Layout::kClassNamePrefix], 8);  // "SaveGame"
  // A length may be padded with groups of seven zero bits: 0x88 0x80 0x80 0x80 0x00 is still 8,
  // since only the first byte carries value bits. Five bytes are the most a prefix may take.
  const Edit edits[] = {
      {"class name length in five bytes", Layout::kClassNamePrefix, 1, {0x88, 0x80, 0x80, 0x80, 0x00}},
      {"library name length in two bytes", Layout::kLibraryNamePrefix, 1,
       {static_cast<std::uint8_t>(NrbfWriter::kLibraryName.size() | 0x80), 0x00}},
      {"bytes after MessageEnd", SIZE_MAX, 0, {0xDE, 0xAD, 0x00, 0x0B}},
  };
  for (const auto& e : edits) {
    auto save = NrbfReader::ReadSaveGame(Edited(e));
    ASSERT_TRUE(save.has_value()) << e.what;
    EXPECT_EQ(*save, SaveGame{}) << e.what;
  }
}

TEST(NrbfReaderTest, RejectsDamagedBytes) {
  // The index of the final byte, MessageEnd. The stream is last + 1 bytes long, so appending
  // kMaxFileBytes - last zeros makes it one byte larger than the limit.
  const std::size_t last = BuildStream({}).size() - 1;
  const Edit edits[] = {
      {"no header record", 0, 1, {1}},
      {"major version 2", Layout::kMajorVersion, 1, {2}},
      {"unknown record type before the class", Layout::kClassRecord, 1, {0x2A}},
      {"class record without members and types", Layout::kClassRecord, 1, {3}},
      {"member count beyond the input", Layout::kMemberCount, 4, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"negative member count", Layout::kMemberCount, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"text length beyond the input", Layout::kLibraryNamePrefix, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
      {"length prefix of six bytes", Layout::kClassNamePrefix, 1, {0x88, 0x80, 0x80, 0x80, 0x80, 0x00}},
      {"no MessageEnd", last, 1, {0x00}},
      {"cut before MessageEnd", last, 1, {}},
      // Bytes after MessageEnd are otherwise read past, so only the size refuses this one.
      {"larger than a save file may be", SIZE_MAX, 0, Bytes(SaveGame::kMaxFileBytes - last, 0)},
  };
  for (const auto& e : edits) EXPECT_FALSE(NrbfReader::ReadSaveGame(Edited(e)).has_value()) << e.what;
  // One zero fewer gives exactly kMaxFileBytes, which is still accepted; this pins the limit from
  // both sides.
  EXPECT_TRUE(NrbfReader::ReadSaveGame(Edited({"as large as allowed", SIZE_MAX, 0, Bytes(SaveGame::kMaxFileBytes - last - 1, 0)})));
}

// One change at a time to the objects of a valid stream; each must be refused.
TEST(NrbfReaderTest, RejectsWhatNoDotNetWriterProduces) {
  using Odd = std::function<void(NrbfWriter&, Bytes&)>;
  // newsTitle always holds string 5, so that newsText (next in the file) can clash with it.
  auto valueWith = [](std::string_view member, Odd odd) {
    return [member, odd](NrbfWriter& w, Bytes& out, const NrbfWriter::Member& m) {
      if (m.name == member) odd(w, out);
      else if (m.name == "newsTitle") w.BinaryObjectString(5, "title");
      else test::WriteInitialValue(w, m);
    };
  };
  struct Case {
    const char* what;
    StreamShape shape;
  };
  std::vector<Case> cases;
  cases.push_back({"another class", {.className = "SaveGame2"}});
  // The object keeps its default id of 1 while the header names 2 as the root, so the root is
  // never found.
  cases.push_back({"root id not the object's", {.rootId = 2}});
  cases.push_back({"zero object id", {.rootId = 0, .objectId = 0}});
  cases.push_back({"negative object id", {.rootId = -3, .objectId = -3}});
  cases.push_back({"library never declared", {.classLibraryId = 9}});
  StreamShape missing;
  missing.members.pop_back();
  cases.push_back({"member missing", missing});
  StreamShape repeated;
  repeated.members.push_back({"nani", MT::Int32});
  cases.push_back({"member repeated", repeated});
  StreamShape retyped;
  // Index 27 is tempPuzzleScore's own place, so only its type changes. At another index the name
  // would appear twice and the case would be refused for that reason instead.
  retyped.members[27] = {"tempPuzzleScore", MT::Boolean};
  cases.push_back({"int member as Boolean", retyped});
  StreamShape textAsInt;
  textAsInt.members[7] = {"lastDay", MT::Int32};
  cases.push_back({"text member as Int32", textAsInt});
  StreamShape extraTwice;
  // The same type both times, so nothing but the repeated name is odd; a single such member is
  // accepted.
  extraTwice.members.push_back({"later", MT::Int32});
  extraTwice.members.push_back({"later", MT::Int32});
  cases.push_back({"unknown member repeated", extraTwice});
  for (std::uint8_t code : {0, 4, 17, 18, 19}) {  // none, unused, Null, String, beyond the last
    StreamShape notPrimitive;
    notPrimitive.members.push_back({"later", MT::Primitive, code});
    cases.push_back({"unknown member of a code that is no primitive type", notPrimitive});
  }
  StreamShape ourMemberAsDouble;
  ourMemberAsDouble.members[0] = {"nani", MT::Primitive, 6};
  cases.push_back({"a member of ours as Double", ourMemberAsDouble});
  StreamShape tooManyUnknown;
  // The names outlive the shapes, and all are in place before the first member is made from one,
  // so growth of the vector cannot move a string that a member refers to.
  static std::vector<std::string> names;
  // Runs up to and including the limit, which gives kMaxUnknownMembers + 1 names, one more than is
  // allowed. Starting at names.size() adds none when the test runs again in the same process.
  for (std::size_t i = names.size(); i <= SaveGame::kMaxUnknownMembers; ++i) names.push_back("later" + std::to_string(i));
  for (const auto& name : names) tooManyUnknown.members.push_back({name, MT::Int32});
  cases.push_back({"more unknown members than a newer version adds", tooManyUnknown});

  auto add = [&](const char* what, std::string_view member, Odd odd) {
    StreamShape shape;
    shape.writeValue = valueWith(member, std::move(odd));
    cases.push_back({what, shape});
  };
  add("Boolean byte 2", "unlocked4", [](NrbfWriter&, Bytes& out) { out.push_back(2); });
  // Adds one well-declared member at the end and writes the given bytes as its value, so the fault
  // lies in the value and not in the declared type.
  auto unknownValue = [&](const char* what, std::uint8_t code, Bytes value) {
    StreamShape shape;
    shape.members.push_back({"later", MT::Primitive, code});
    shape.writeValue = [value](NrbfWriter& w, Bytes& out, const NrbfWriter::Member& m) {
      if (m.name == "later") out.insert(out.end(), value.begin(), value.end());
      else test::WriteInitialValue(w, m);
    };
    cases.push_back({what, shape});
  };
  unknownValue("unknown Boolean byte 2", 1, {2});
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte.
  unknownValue("unknown Char not UTF-8", 3, {0xC3, 0x28});
  // The length byte 1 is correct; the one byte it covers, 0xFF, never occurs in UTF-8.
  unknownValue("unknown Decimal not UTF-8", 5, {1, 0xFF});
  // A Double needs 8 bytes. As the last member it has only these 3 and the MessageEnd byte before
  // the input ends.
  unknownValue("unknown Double cut short", 6, {0, 0, 0});
  // Id 1 does exist, but it is the record itself, and a text member may refer only to a string.
  add("reference to the SaveGame", "newsText", [](NrbfWriter& w, Bytes&) { w.MemberReference(1); });
  add("reference to an unknown id", "newsText", [](NrbfWriter& w, Bytes&) { w.MemberReference(77); });
  add("reference to a later string", "newsTitle", [](NrbfWriter& w, Bytes&) { w.MemberReference(5); });
  add("string with the SaveGame's id", "newsText", [](NrbfWriter& w, Bytes&) { w.BinaryObjectString(1, "x"); });
  // newsTitle has already taken id 5, and ids must be unique within a stream.
  add("string id used twice", "newsText", [](NrbfWriter& w, Bytes&) { w.BinaryObjectString(5, "x"); });
  add("string id zero", "newsText", [](NrbfWriter& w, Bytes&) { w.BinaryObjectString(0, "x"); });
  // Builds the string record by hand: type byte 6, the unused id 6, then the text. The final 0xE9
  // opens a three-byte UTF-8 sequence that has nothing after it.
  add("text not UTF-8", "newsText", [](NrbfWriter& w, Bytes& out) {
    out.push_back(6);
    w.Int32(6);
    w.LengthPrefixedString("caf\xE9");
  });
  add("another record for a text", "newsText", [](NrbfWriter& w, Bytes&) { w.MessageEnd(); });
  // A library record is valid ahead of the class, but not where a member's value is due.
  add("library record among the values", "newsText", [](NrbfWriter& w, Bytes&) { w.BinaryLibrary(3, "L"); });

  for (const auto& c : cases) EXPECT_FALSE(NrbfReader::ReadSaveGame(BuildStream(c.shape)).has_value()) << c.what;
  // The same builder without the oddity is accepted, so each refusal above is the oddity's.
  StreamShape plain;
  plain.writeValue = valueWith("", nullptr);
  EXPECT_TRUE(NrbfReader::ReadSaveGame(BuildStream(plain)).has_value());
}

}  // namespace
}  // namespace vz
