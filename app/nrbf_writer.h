#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vz {

class PlayerPrefsManager;
class SaveGame;

// Writes MS-NRBF (the .NET binary serialization format) records: the save file as a whole, or
// single records for building other streams (tests use these to make unusual but valid files).
class NrbfWriter {
 public:
  // The display name of our code library, written in the save file's BinaryLibrary record.
  static constexpr std::string_view kLibraryName =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  // The whole save file for the record or its snapshot, appended to out. Object id 1 is the
  // SaveGame, 2 the library, texts take 3 onwards; members holding one text object share one
  // string (references), equal texts otherwise are written separately. The members of a newer
  // version come after ours, as they were read.
  static void Write(const SaveGame& save, std::vector<std::uint8_t>& out);
  static void Write(const PlayerPrefsManager& prefs, std::vector<std::uint8_t>& out);

  // The member kinds a SaveGame uses: Primitive Int32, Primitive Boolean and String; and any
  // other primitive, as a newer version's members may be.
  enum class MemberType : std::uint8_t { Int32, Boolean, String, Primitive };
  struct Member {
    std::string_view name;
    MemberType type;
    std::uint8_t primitive = 0;  // the primitive type code of a MemberType::Primitive member
  };

  explicit NrbfWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void SerializationHeader(std::int32_t rootId, std::int32_t headerId = -1);
  void BinaryLibrary(std::int32_t libraryId, std::string_view name);
  void ClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                std::span<const Member> members, std::int32_t libraryId);
  void Int32(std::int32_t value);
  void Boolean(bool value);
  // Text that is not valid UTF-8 is written with U+FFFD for each bad sequence, as a .NET string
  // would come out, so that every file we write is one we can read.
  void BinaryObjectString(std::int32_t objectId, std::string_view text);
  void ObjectNull();
  void MemberReference(std::int32_t idRef);
  void MessageEnd();
  // Byte length in 7-bit groups, low group first, then the bytes.
  void LengthPrefixedString(std::string_view text);

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace vz
