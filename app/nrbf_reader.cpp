#include "app/nrbf_reader.h"
#include "app/nrbf_records.h"
#include "app/utf8.h"

#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace vz {
namespace {

using namespace nrbf;

// Reads little-endian values from the input; every read checks the bytes left first.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - pos_; }

  bool Byte(std::uint8_t& value) {
    if (remaining() < 1) return false;
    value = bytes_[pos_++];
    return true;
  }

  bool Int32(std::int32_t& value) {
    if (remaining() < 4) return false;
    std::uint32_t u = std::uint32_t{bytes_[pos_]} | std::uint32_t{bytes_[pos_ + 1]} << 8 |
                      std::uint32_t{bytes_[pos_ + 2]} << 16 | std::uint32_t{bytes_[pos_ + 3]} << 24;
    pos_ += 4;
    value = static_cast<std::int32_t>(u);
    return true;
  }

  // A LengthPrefixedString that is well-formed UTF-8, as a view into the input.
  bool Text(std::string_view& text) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b;
      if (i == 5 || !Byte(b)) return false;
      // The fifth group carries the top bits of a 31-bit length.
      if (i == 4 && b > 0x07) return false;
      length |= std::uint32_t{b & 0x7Fu} << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > remaining()) return false;
    text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t n = Utf8::SequenceLength(text.substr(i));
      if (n == 0) return false;
      i += n;
    }
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

using Slot = std::variant<std::int32_t*, bool*, std::optional<std::string>*>;

struct Field {
  std::string_view name;
  Slot slot;
};

std::array<Field, 46> FieldsOf(SaveGame& save) {
  return {{
#define VZ_FIELD(type, name) Field{#name, Slot{&save.name}},
      VZ_SAVE_GAME_FIELDS(VZ_FIELD)
#undef VZ_FIELD
  }};
}

enum class Kind : std::uint8_t { Int32, Boolean, String };

Kind KindOf(const Slot& slot) { return static_cast<Kind>(slot.index()); }

struct StreamMember {
  Kind kind;
  int field;  // index into the SaveGame's fields, or -1 for a member the record does not have
};

std::optional<SaveGame> Parse(Cursor& in) {
  std::uint8_t record;
  std::int32_t rootId, headerId, major, minor;
  if (!in.Byte(record) || record != kSerializedStreamHeader) return std::nullopt;
  if (!in.Int32(rootId) || !in.Int32(headerId) || !in.Int32(major) || !in.Int32(minor)) return std::nullopt;
  if (rootId <= 0 || major != 1 || minor != 0) return std::nullopt;

  // Libraries, then the root object, which must be the first object of the stream.
  std::unordered_set<std::int32_t> libraries;
  for (;;) {
    if (!in.Byte(record)) return std::nullopt;
    if (record != kBinaryLibrary) break;
    std::int32_t libraryId;
    std::string_view name;
    if (!in.Int32(libraryId) || !in.Text(name)) return std::nullopt;
    if (!libraries.insert(libraryId).second) return std::nullopt;
  }
  if (record != kClassWithMembersAndTypes) return std::nullopt;

  std::int32_t objectId, memberCount;
  std::string_view className;
  if (!in.Int32(objectId) || objectId != rootId || !in.Text(className)) return std::nullopt;
  if (className != "SaveGame") return std::nullopt;
  // A member takes at least a byte each for its name's length, its type and its value, which
  // bounds the count by the input before anything is allocated for it.
  if (!in.Int32(memberCount) || memberCount < 0 || static_cast<std::size_t>(memberCount) > in.remaining() / 3)
    return std::nullopt;

  SaveGame save;
  auto fields = FieldsOf(save);
  std::array<bool, fields.size()> seen{};
  std::vector<StreamMember> members(static_cast<std::size_t>(memberCount));
  std::unordered_set<std::string_view> extraNames;
  for (auto& member : members) {
    std::string_view name;
    if (!in.Text(name)) return std::nullopt;
    member.field = -1;
    for (std::size_t f = 0; f < fields.size(); ++f)
      if (fields[f].name == name) member.field = static_cast<int>(f);
    if (member.field >= 0) {
      if (seen[member.field]) return std::nullopt;
      seen[member.field] = true;
    } else if (!extraNames.insert(name).second) {
      return std::nullopt;
    }
  }
  for (bool present : seen)
    if (!present) return std::nullopt;

  for (auto& member : members) {
    std::uint8_t binaryType;
    if (!in.Byte(binaryType)) return std::nullopt;
    if (binaryType == kBinaryTypeString) member.kind = Kind::String;
    else if (binaryType == kBinaryTypePrimitive) member.kind = Kind::Int32;  // refined below
    else return std::nullopt;
  }
  for (auto& member : members) {
    if (member.kind == Kind::String) continue;
    std::uint8_t primitive;
    if (!in.Byte(primitive)) return std::nullopt;
    if (primitive == kPrimitiveBoolean) member.kind = Kind::Boolean;
    else if (primitive != kPrimitiveInt32) return std::nullopt;
  }
  for (const auto& member : members)
    if (member.field >= 0 && KindOf(fields[member.field].slot) != member.kind) return std::nullopt;

  std::int32_t libraryId;
  if (!in.Int32(libraryId) || !libraries.contains(libraryId)) return std::nullopt;

  std::unordered_map<std::int32_t, std::string_view> texts;  // BinaryObjectStrings seen so far
  for (const auto& member : members) {
    const Slot* slot = member.field >= 0 ? &fields[member.field].slot : nullptr;
    switch (member.kind) {
      case Kind::Int32: {
        std::int32_t value;
        if (!in.Int32(value)) return std::nullopt;
        if (slot) *std::get<std::int32_t*>(*slot) = value;
        break;
      }
      case Kind::Boolean: {
        std::uint8_t value;
        if (!in.Byte(value) || value > 1) return std::nullopt;
        if (slot) *std::get<bool*>(*slot) = value == 1;
        break;
      }
      case Kind::String: {
        std::optional<std::string_view> text;
        if (!in.Byte(record)) return std::nullopt;
        if (record == kBinaryObjectString) {
          std::int32_t id;
          std::string_view value;
          if (!in.Int32(id) || id <= 0 || id == objectId || !in.Text(value)) return std::nullopt;
          if (!texts.emplace(id, value).second) return std::nullopt;
          text = value;
        } else if (record == kMemberReference) {
          std::int32_t idRef;
          if (!in.Int32(idRef)) return std::nullopt;
          auto it = texts.find(idRef);
          if (it == texts.end()) return std::nullopt;
          text = it->second;
        } else if (record != kObjectNull) {
          return std::nullopt;
        }
        if (slot) {
          auto& target = *std::get<std::optional<std::string>*>(*slot);
          if (text) target.emplace(*text);
          else target.reset();
        }
        break;
      }
    }
  }
  if (!in.Byte(record) || record != kMessageEnd) return std::nullopt;
  return save;
}

}  // namespace

std::optional<SaveGame> NrbfReader::ReadSaveGame(std::span<const std::uint8_t> bytes) {
  Cursor in(bytes);
  return Parse(in);
}

}  // namespace vz
