#pragma once

#include <cstdint>

namespace vz::nrbf {

// Record types, binary types and primitive types of MS-NRBF that the save file uses.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kBinaryTypeString = 1;
constexpr std::uint8_t kPrimitiveBoolean = 1;
constexpr std::uint8_t kPrimitiveChar = 3;
constexpr std::uint8_t kPrimitiveDecimal = 5;
constexpr std::uint8_t kPrimitiveInt32 = 8;

}  // namespace vz::nrbf
