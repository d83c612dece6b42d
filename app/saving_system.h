#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/save_game.h"

namespace vz {

class PlayerPrefsManager;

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

  // Replaces the whole file, atomically. False when the write failed, or when the record would
  // make a file larger than SaveGame::kMaxFileBytes; the file is then untouched.
  static bool SaveData(const PlayerPrefsManager& prefs);

  // The saved snapshot, or nothing when there is no usable file. Logs "Save File not found"
  // when there is no file at all. Only a regular file is read: anything else standing at the path
  // (a link, a FIFO, a folder) is unreadable, and reading never blocks.
  static std::optional<SaveGame> Loading();
  static LoadResult Load();
};

}  // namespace vz
