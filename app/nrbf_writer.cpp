/*
 * Writes a save as an MS-NRBF stream: header, library, the class with its member names and types,
 * one value per member, end mark. Both Write overloads end in the WriteSaveFile template, which
 * takes a record of either type by its field names. The values carry no names of their own, so
 * they must follow the order of the names in the head; for our fields both come from
 * VZ_SAVE_GAME_FIELDS, which keeps them in step.
 */
#include "app/nrbf_writer.h"
#include "app/nrbf_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/player_prefs_manager.h"
#include "app/save_game.h"
#include "app/utf8.h"

namespace vz {
namespace {

using namespace nrbf;

// Ids must not clash within a stream: 1 is the root, 2 the library, and texts count up from 3.
constexpr std::int32_t kSaveGameId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstTextId = 3;

// Must agree with the WriteValue overload for the same type, since a reader decides from this type
// how to read the value.
template <class T>
constexpr NrbfWriter::MemberType MemberTypeOf() {
  if constexpr (std::is_same_v<T, std::int32_t>) return NrbfWriter::MemberType::Int32;
  else if constexpr (std::is_same_v<T, bool>) return NrbfWriter::MemberType::Boolean;
  else return NrbfWriter::MemberType::String;
}

constexpr std::array kSaveGameMembers = {
#define VZ_MEMBER(type, name) NrbfWriter::Member{#name, MemberTypeOf<type>()},
    VZ_SAVE_GAME_FIELDS(VZ_MEMBER)
#undef VZ_MEMBER
};

// Everything up to the first member value is the same in every save file; made once.
const std::vector<std::uint8_t>& SaveFileHead() {
  static const std::vector<std::uint8_t> head = [] {
    std::vector<std::uint8_t> bytes;
    NrbfWriter w(bytes);
    w.SerializationHeader(kSaveGameId);
    w.BinaryLibrary(kLibraryId, NrbfWriter::kLibraryName);
    w.ClassWithMembersAndTypes(kSaveGameId, "SaveGame", kSaveGameMembers, kLibraryId);
    return bytes;
  }();
  return head;
}

// The texts written so far. Members holding one text object (one field assigned from another)
// get one string and references to it, as BinaryFormatter writes one object that several members
// refer to; so the file is no larger than the record, however often a text is shared.
class TextIds {
 public:
  // Texts A, B and A again, sharing one object, come out as string 3, string 4 and a reference to
  // 3. A null text uses up no id.
  void Write(NrbfWriter& w, const SharedText& text) {
    if (!text) return w.ObjectNull();
    for (const auto& [written, id] : written_)
      if (written->SharesTextWith(text)) return w.MemberReference(id);
    // Holds a pointer to the record's own SharedText, so the record must stay unchanged and in
    // place until the file is written.
    written_.emplace_back(&text, nextId_);
    w.BinaryObjectString(nextId_++, *text);
  }

 private:
  std::vector<std::pair<const SharedText*, std::int32_t>> written_;
  std::int32_t nextId_ = kFirstTextId;
};

void WriteValue(NrbfWriter& w, std::int32_t value, TextIds&) { w.Int32(value); }
void WriteValue(NrbfWriter& w, bool value, TextIds&) { w.Boolean(value); }
void WriteValue(NrbfWriter& w, const SharedText& text, TextIds& ids) { ids.Write(w, text); }

// The head of a file that also carries a newer version's members, after ours.
void WriteHeadWith(const std::vector<UnknownMember>& unknown, std::vector<std::uint8_t>& out) {
  std::vector<NrbfWriter::Member> members(kSaveGameMembers.begin(), kSaveGameMembers.end());
  // A primitiveType of 0 marks a text. WriteSaveFile makes the same test for the value, and the
  // two must agree.
  for (const auto& m : unknown)
    members.push_back({m.name, m.primitiveType ? NrbfWriter::MemberType::Primitive : NrbfWriter::MemberType::String,
                       m.primitiveType});
  NrbfWriter w(out);
  w.SerializationHeader(kSaveGameId);
  w.BinaryLibrary(kLibraryId, NrbfWriter::kLibraryName);
  w.ClassWithMembersAndTypes(kSaveGameId, "SaveGame", members, kLibraryId);
}

template <class Record>
void WriteSaveFile(const Record& record, std::vector<std::uint8_t>& out) {
  if (record.unknownMembers.empty()) {
    const auto& head = SaveFileHead();
    out.insert(out.end(), head.begin(), head.end());
  } else {
    WriteHeadWith(record.unknownMembers, out);
  }
  NrbfWriter w(out);
  // One instance serves the whole file, so unknown members can refer to our texts and no id is
  // given out twice.
  TextIds ids;
#define VZ_WRITE_VALUE(type, name) WriteValue(w, record.name, ids);
  VZ_SAVE_GAME_FIELDS(VZ_WRITE_VALUE)
#undef VZ_WRITE_VALUE
  for (const auto& m : record.unknownMembers) {
    // Goes out byte for byte as stored, so the value's meaning need not be known here.
    if (m.primitiveType) out.insert(out.end(), m.value.begin(), m.value.end());
    else ids.Write(w, m.text);
  }
  w.MessageEnd();
}

}  // namespace

// Both overloads append to out and do not clear it; a caller reusing a buffer has to empty it
// first.
void NrbfWriter::Write(const SaveGame& save, std::vector<std::uint8_t>& out) { WriteSaveFile(save, out); }
void NrbfWriter::Write(const PlayerPrefsManager& prefs, std::vector<std::uint8_t>& out) {
  WriteSaveFile(prefs, out);
}

void NrbfWriter::SerializationHeader(std::int32_t rootId, std::int32_t headerId) {
  out_.push_back(kSerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(1);  // major version
  Int32(0);  // minor version
}

void NrbfWriter::BinaryLibrary(std::int32_t libraryId, std::string_view name) {
  out_.push_back(kBinaryLibrary);
  Int32(libraryId);
  LengthPrefixedString(name);
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                          std::span<const Member> members, std::int32_t libraryId) {
  out_.push_back(kClassWithMembersAndTypes);
  Int32(objectId);
  LengthPrefixedString(className);
  Int32(static_cast<std::int32_t>(members.size()));
  // The format groups names, type tags and primitive codes, hence three passes. A String adds
  // nothing to the last: Int32, String, Boolean give the tags 0, 1, 0 and then the codes 8, 1.
  for (const Member& m : members) LengthPrefixedString(m.name);
  for (const Member& m : members)
    out_.push_back(m.type == MemberType::String ? kBinaryTypeString : kBinaryTypePrimitive);
  for (const Member& m : members) {
    if (m.type == MemberType::Int32) out_.push_back(kPrimitiveInt32);
    if (m.type == MemberType::Boolean) out_.push_back(kPrimitiveBoolean);
    if (m.type == MemberType::Primitive) out_.push_back(m.primitive);
  }
  Int32(libraryId);
}

void NrbfWriter::Int32(std::int32_t value) {
  // Unsigned, so the shifts bring in zeros for negative values too. The lowest byte goes first:
  // 258 becomes 02 01 00 00.
  auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                 static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  out_.insert(out_.end(), bytes, bytes + 4);
}

void NrbfWriter::Boolean(bool value) { out_.push_back(value ? 1 : 0); }

void NrbfWriter::BinaryObjectString(std::int32_t objectId, std::string_view text) {
  out_.push_back(kBinaryObjectString);
  Int32(objectId);
  // Every frame writes every text; valid text, the usual, goes as it is.
  if (Utf8::IsValid(text)) LengthPrefixedString(text);
  else LengthPrefixedString(Utf8::Repaired(text));
}

void NrbfWriter::ObjectNull() { out_.push_back(kObjectNull); }

void NrbfWriter::MemberReference(std::int32_t idRef) {
  out_.push_back(kMemberReference);
  Int32(idRef);
}

void NrbfWriter::MessageEnd() { out_.push_back(kMessageEnd); }

void NrbfWriter::LengthPrefixedString(std::string_view text) {
  // The format cannot say more than 2^31 - 1 bytes; a longer text is cut there.
  std::size_t length = std::min<std::size_t>(text.size(), 0x7FFFFFFF);
  std::size_t n = length;
  // Seven bits per byte, lowest group first, with the high bit set while more follow: 300 becomes
  // AC 02. The test comes last so that an empty text still gets its single 0 byte.
  do {
    std::uint8_t group = n & 0x7F;
    n >>= 7;
    out_.push_back(n ? (group | 0x80) : group);
  } while (n);
  // An offset rather than a pointer, because resize may move the buffer.
  const std::size_t at = out_.size();
  out_.resize(at + length);
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (length) std::memcpy(out_.data() + at, text.data(), length);
}

}  // namespace vz
