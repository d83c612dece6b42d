#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

namespace vz {

// Replaces the file's whole content so that a crash leaves either the old or the new content:
// writes a temporary file in the same folder, flushes it to disk and renames it over the target.
// On failure `error` (when given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::error_code* error = nullptr);

// The whole file, or nothing when it is missing, unreadable or larger than maxBytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes = 64u << 20);

}  // namespace vz
