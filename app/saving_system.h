#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/save_game.h"

namespace vz {

// The save file "playerdata" in the data folder: one MS-NRBF object graph whose root is a
// SaveGame (NrbfWriter, NrbfReader). No state of its own.
class SavingSystem {
 public:
  enum class FileState { Missing, Unreadable, Loaded };
  struct LoadResult {
    FileState state = FileState::Missing;
    std::optional<SaveGame> save;     // set when Loaded
    std::vector<std::uint8_t> bytes;  // the file's content when it could be read at all
    std::string why;                  // why an Unreadable file could not be read
  };

  static std::filesystem::path SavePath();

  // Replaces the whole file with an encoded record (NrbfWriter), atomically. False when the write
  // failed, or when the record is larger than SaveGame::kMaxFileBytes (the reader would refuse it),
  // with `error` (when given) saying why; the file is then untouched. The record encodes itself
  // each frame to see whether it changed, so it hands over those bytes rather than encoding twice.
  static bool SaveData(std::span<const std::uint8_t> encodedRecord, std::error_code* error = nullptr);

  // The saved snapshot, or nothing when there is no usable file. Logs "Save File not found"
  // when there is no file at all. Only a regular file is read: anything else standing at the path
  // (a link, a FIFO, a folder) is unreadable, and reading never blocks.
  static std::optional<SaveGame> Loading();
  static LoadResult Load();
};

}  // namespace vz
