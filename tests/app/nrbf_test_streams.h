#pragma once

// Helpers for the save-file tests: the member layout written out by hand (an oracle independent of
// the field list the code uses), and a builder of NRBF streams with chosen oddities.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/nrbf_writer.h"
#include "app/save_game.h"

namespace vz {

// Texts as test failures show them.
inline void PrintTo(const SharedText& text, std::ostream* os) {
  if (text) *os << '"' << *text << '"';
  else *os << "(absent)";
}

}  // namespace vz

namespace vz::test {

using Bytes = std::vector<std::uint8_t>;
using MT = NrbfWriter::MemberType;

// The save file's members in file order.
inline constexpr std::array<NrbfWriter::Member, 46> kFileMembers = {{
    {"nani", MT::Int32},
    {"megalovaniaKazoo", MT::Int32},
    {"wtf", MT::Int32},
    {"simps", MT::Int32},
    {"easterEgg", MT::Int32},
    {"canCan", MT::Int32},
    {"soundCounter", MT::Int32},
    {"lastDay", MT::String},
    {"timesScoreWasSent", MT::Int32},
    {"secretMemeVosko", MT::Int32},
    {"unlocked1", MT::Int32},
    {"unlocked2", MT::Int32},
    {"unlocked3", MT::Int32},
    {"unlocked4", MT::Boolean},
    {"isOnline", MT::Int32},
    {"bestScore", MT::Int32},
    {"skin", MT::Int32},
    {"skin2", MT::Int32},
    {"newsTitle", MT::String},
    {"newsText", MT::String},
    {"oldNewsText", MT::String},
    {"newsPicture", MT::String},
    {"puzzleBestScore", MT::Int32},
    {"seenAllMemesOnce", MT::Boolean},
    {"unlockedRememberToHaveFun", MT::Boolean},
    {"unlockedMegalovania", MT::Boolean},
    {"totalDaysPlayed", MT::Int32},
    {"tempPuzzleScore", MT::Int32},
    {"puzzleTimesPlayed", MT::Int32},
    {"unlockedBassGuy", MT::Boolean},
    {"tenDaysPlayed", MT::Boolean},
    {"holySlapUsed", MT::Boolean},
    {"beatIt", MT::Boolean},
    {"favoritesToggle", MT::Boolean},
    {"shareToggle", MT::Boolean},
    {"autoLogin", MT::Boolean},
    {"tutorialDone", MT::Boolean},
    {"newsSeenOnce", MT::Boolean},
    {"unlockedImprovise", MT::Boolean},
    {"unlockedWhisper", MT::Int32},
    {"unlockWhatsUpStronzo", MT::Boolean},
    {"tempMemeContainer", MT::String},
    {"cervello", MT::Int32},
    {"quorvel", MT::Int32},
    {"referal", MT::Boolean},
    {"dontDoItPlease", MT::Int32},
}};

inline int FilePosition(std::string_view name) {
  for (std::size_t i = 0; i < kFileMembers.size(); ++i)
    if (kFileMembers[i].name == name) return static_cast<int>(i) + 1;
  return -1;
}

// Calls visit(name, field) for each field of a record, in the code's own field order.
template <class Record, class Visit>
void ForEachField(Record& record, Visit&& visit) {
#define VZ_VISIT_FIELD(type, name) visit(std::string_view(#name), record.name);
  VZ_SAVE_GAME_FIELDS(VZ_VISIT_FIELD)
#undef VZ_VISIT_FIELD
}

inline void WriteInitialValue(NrbfWriter& w, const NrbfWriter::Member& m) {
  if (m.type == MT::Int32) w.Int32(0);
  else if (m.type == MT::Boolean) w.Boolean(false);
  else w.ObjectNull();
}

// A stream of a SaveGame object built record by record. Values default to 0, false and
// ObjectNull; writeValue, when set, writes each member's value instead (out is the stream, for
// bytes no record writer would make).
struct StreamShape {
  std::int32_t rootId = 1;
  std::int32_t objectId = 1;
  std::int32_t libraryId = 2;
  std::int32_t classLibraryId = 2;
  std::string libraryName{NrbfWriter::kLibraryName};
  std::string className = "SaveGame";
  std::vector<NrbfWriter::Member> members{kFileMembers.begin(), kFileMembers.end()};
  std::function<void(NrbfWriter& w, Bytes& out, const NrbfWriter::Member&)> writeValue = nullptr;
};

inline Bytes BuildStream(const StreamShape& shape) {
  Bytes out;
  NrbfWriter w(out);
  w.SerializationHeader(shape.rootId);
  w.BinaryLibrary(shape.libraryId, shape.libraryName);
  w.ClassWithMembersAndTypes(shape.objectId, shape.className, shape.members, shape.classLibraryId);
  for (const auto& m : shape.members) {
    if (shape.writeValue) shape.writeValue(w, out, m);
    else WriteInitialValue(w, m);
  }
  w.MessageEnd();
  return out;
}

inline Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(VZ_TEST_DIR) / "fixtures" / name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vz::test
