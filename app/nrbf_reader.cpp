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

  // The next n bytes, appended to out.
  bool Raw(std::size_t n, std::vector<std::uint8_t>& out) {
    if (remaining() < n) return false;
    out.insert(out.end(), bytes_.begin() + pos_, bytes_.begin() + pos_ + n);
    pos_ += n;
    return true;
  }

  // A LengthPrefixedString that is well-formed UTF-8, as a view into the input; `raw`, when
  // given, receives its bytes as the input holds them, length prefix included.
  bool Text(std::string_view& text, std::vector<std::uint8_t>* raw = nullptr) {
    const std::size_t start = pos_;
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
    if (raw) raw->insert(raw->end(), bytes_.begin() + start, bytes_.begin() + pos_);
    return true;
  }

  // A Char: one character in UTF-8.
  bool Char(std::vector<std::uint8_t>& out) {
    std::size_t n = remaining() ? Utf8::SequenceLength(std::string_view(
                                      reinterpret_cast<const char*>(bytes_.data() + pos_), std::min<std::size_t>(4, remaining())))
                                : 0;
    return n > 0 && Raw(n, out);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

using Slot = std::variant<std::int32_t*, bool*, SharedText*>;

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

enum class Kind : std::uint8_t { Int32, Boolean, String, OtherPrimitive };

Kind KindOf(const Slot& slot) { return static_cast<Kind>(slot.index()); }

struct StreamMember {
  Kind kind;
  std::uint8_t primitive = 0;  // the primitive type, unless a String
  int field = -1;              // index into the SaveGame's fields, or -1
  int unknown = -1;            // or index into its unknown members
};

// The bytes of a primitive value of fixed size; 0 for Char and Decimal, whose size varies, and
// for codes that are no primitive type of a member (4, 17 Null, 18 String, others).
std::size_t FixedSize(std::uint8_t primitive) {
  switch (primitive) {
    case 1: case 2: case 10: return 1;                   // Boolean, Byte, SByte
    case 7: case 14: return 2;                           // Int16, UInt16
    case 8: case 11: case 15: return 4;                  // Int32, Single, UInt32
    case 6: case 9: case 12: case 13: case 16: return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
    default: return 0;
  }
}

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
  if (static_cast<std::size_t>(memberCount) > fields.size() + SaveGame::kMaxUnknownMembers) return std::nullopt;
  std::array<bool, fields.size()> seen{};
  std::vector<StreamMember> members(static_cast<std::size_t>(memberCount));
  std::unordered_set<std::string_view> unknownNames;
  for (auto& member : members) {
    std::string_view name;
    if (!in.Text(name)) return std::nullopt;
    for (std::size_t f = 0; f < fields.size(); ++f)
      if (fields[f].name == name) member.field = static_cast<int>(f);
    if (member.field >= 0) {
      if (seen[member.field]) return std::nullopt;
      seen[member.field] = true;
    } else {
      if (!unknownNames.insert(name).second) return std::nullopt;
      member.unknown = static_cast<int>(save.unknownMembers.size());
      save.unknownMembers.emplace_back().name = name;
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
    if (!in.Byte(member.primitive)) return std::nullopt;
    if (member.unknown >= 0) {
      // Ours are Int32 and Boolean only; a newer version may add any primitive, kept as bytes.
      member.kind = Kind::OtherPrimitive;
      if (FixedSize(member.primitive) == 0 && member.primitive != kPrimitiveChar &&
          member.primitive != kPrimitiveDecimal)
        return std::nullopt;
      save.unknownMembers[member.unknown].primitiveType = member.primitive;
    } else if (member.primitive == kPrimitiveBoolean) {
      member.kind = Kind::Boolean;
    } else if (member.primitive != kPrimitiveInt32) {
      return std::nullopt;
    }
  }
  for (const auto& member : members)
    if (member.field >= 0 && KindOf(fields[member.field].slot) != member.kind) return std::nullopt;
  auto unknownOf = [&](const StreamMember& member) -> UnknownMember& { return save.unknownMembers[member.unknown]; };

  std::int32_t libraryId;
  if (!in.Int32(libraryId) || !libraries.contains(libraryId)) return std::nullopt;

  // BinaryObjectStrings seen so far. A reference shares the text it refers to, so that what is
  // allocated stays bounded by the input however many members refer to one text.
  std::unordered_map<std::int32_t, SharedText> texts;
  for (const auto& member : members) {
    const Slot* slot = member.field >= 0 ? &fields[member.field].slot : nullptr;
    switch (member.kind) {
      case Kind::Int32:
        if (!in.Int32(*std::get<std::int32_t*>(*slot))) return std::nullopt;
        break;
      case Kind::Boolean: {
        std::uint8_t value;
        if (!in.Byte(value) || value > 1) return std::nullopt;
        *std::get<bool*>(*slot) = value == 1;
        break;
      }
      case Kind::OtherPrimitive: {
        auto& value = unknownOf(member).value;
        std::string_view decimal;
        if (member.primitive == kPrimitiveChar ? !in.Char(value)
            : member.primitive == kPrimitiveDecimal ? !in.Text(decimal, &value)
                                                    : !in.Raw(FixedSize(member.primitive), value))
          return std::nullopt;
        if (member.primitive == kPrimitiveBoolean && value[0] > 1) return std::nullopt;
        break;
      }
      case Kind::String: {
        SharedText text;
        if (!in.Byte(record)) return std::nullopt;
        if (record == kBinaryObjectString) {
          std::int32_t id;
          std::string_view value;
          if (!in.Int32(id) || id <= 0 || id == objectId || !in.Text(value)) return std::nullopt;
          text = SharedText(value);
          if (!texts.emplace(id, text).second) return std::nullopt;
        } else if (record == kMemberReference) {
          std::int32_t idRef;
          if (!in.Int32(idRef)) return std::nullopt;
          auto it = texts.find(idRef);
          if (it == texts.end()) return std::nullopt;
          text = it->second;
        } else if (record != kObjectNull) {
          return std::nullopt;
        }
        (slot ? *std::get<SharedText*>(*slot) : unknownOf(member).text) = std::move(text);
        break;
      }
    }
  }
  if (!in.Byte(record) || record != kMessageEnd) return std::nullopt;
  return save;
}

}  // namespace

std::optional<SaveGame> NrbfReader::ReadSaveGame(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > SaveGame::kMaxFileBytes) return std::nullopt;
  Cursor in(bytes);
  return Parse(in);
}

}  // namespace vz
