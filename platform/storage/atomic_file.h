#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace vz {

// Replaces the file's whole content so that a crash leaves either the old or the new content:
// writes a temporary file in the same folder, flushes it to disk and renames it over the target.
// The temporary file gets a fresh random name and is created exclusively, never through a link,
// so nothing standing in the folder can redirect the write; a link at the target itself is
// replaced, not followed. An existing target keeps its permission bits. On failure `error` (when
// given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::error_code* error = nullptr);
// The same for a secret: the file is readable and writable by its owner only (0600), from the
// moment its temporary file is created, whatever the file it replaces allowed.
bool WritePrivateFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                std::error_code* error = nullptr);

// Whether a symbolic link at the path is followed when reading. The app's own files (those it
// also writes) refuse links; read-only content (settings, assets) may be linked from elsewhere.
enum class Links { Follow, Refuse };

enum class ReadProblem { None, Missing, NotRegularFile, TooLarge, Failed };
std::string_view Describe(ReadProblem problem);  // "missing", "not a regular file", ...

// The whole file, or nothing when it is missing, not a regular file (a FIFO, a device, a folder,
// or a link that is refused), larger than maxBytes, or unreadable. Opening never blocks, so a
// FIFO standing at the path cannot hang the caller.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes = 64u << 20,
                                                       Links links = Links::Follow,
                                                       ReadProblem* problem = nullptr);

// The same, but a file longer than maxBytes gives its first maxBytes, and `cut` says so.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes,
                                                       bool& cut, Links links = Links::Follow,
                                                       ReadProblem* problem = nullptr);

// What stands at the path, without following a link there: nothing, a regular file, or
// something else (a link, a FIFO, a folder, a device, or a path that cannot be looked at).
enum class FileKind { Missing, Regular, Other };
FileKind KindOfFile(const std::filesystem::path& path);

}  // namespace vz
