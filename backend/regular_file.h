#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vz::backend {

// Far above any table or index of the content folder.
inline constexpr std::size_t kMaxContentFileBytes = 16u << 20;

// The whole of a regular file, or nothing when the path names anything else (a FIFO, a device, a
// folder), is missing, unreadable or larger than maxBytes. Opening never blocks, so a FIFO put in
// the content folder cannot hold a server thread.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace vz::backend
