#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/save_game.h"
#include "app/shared_text.h"
#include "app/unknown_member.h"
#include "platform/engine/behaviour.h"

namespace vz {

// The player data record: every lasting flag, counter and cached text of the app. It restores
// itself from the save file in Awake, ahead of every other component's Awake and Start, and
// writes the file again at the end of each frame's Update in which it changed. Finding that it
// did not change costs the same for texts of any length (texts are compared by identity first).
// Components reach it through their `saveDataManager` reference and use the fields directly.
class PlayerPrefsManager : public Behaviour {
 public:
  PlayerPrefsManager();

  void Awake() override;
  void Update() override;

  // Declaration order of the record; the save file orders three of them differently (SaveGame).
  std::int32_t nani = 0;
  std::int32_t simps = 0;
  std::int32_t easterEgg = 0;
  std::int32_t canCan = 0;
  std::int32_t soundCounter = 0;
  SharedText lastDay;  // "MM/dd"
  std::int32_t timesScoreWasSent = 0;
  std::int32_t secretMemeVosko = 0;
  std::int32_t unlocked1 = 0;
  std::int32_t unlocked2 = 0;
  std::int32_t unlocked3 = 0;
  bool unlocked4 = false;
  std::int32_t isOnline = 0;
  std::int32_t bestScore = 0;
  std::int32_t skin = 0;
  std::int32_t skin2 = 0;
  SharedText newsTitle;
  SharedText newsText;
  SharedText oldNewsText;
  SharedText newsPicture;
  std::int32_t puzzleBestScore = 0;
  std::int32_t tempPuzzleScore = 0;
  bool seenAllMemesOnce = false;
  bool unlockedRememberToHaveFun = false;
  bool unlockedMegalovania = false;
  std::int32_t totalDaysPlayed = 0;
  std::int32_t puzzleTimesPlayed = 0;
  bool unlockedBassGuy = false;
  bool tenDaysPlayed = false;
  bool holySlapUsed = false;
  std::int32_t megalovaniaKazoo = 0;
  std::int32_t wtf = 0;
  bool beatIt = false;
  bool favoritesToggle = false;
  bool shareToggle = false;
  bool autoLogin = false;
  bool tutorialDone = false;
  bool newsSeenOnce = false;
  bool unlockedImprovise = false;
  std::int32_t unlockedWhisper = 0;
  bool unlockWhatsUpStronzo = false;
  SharedText tempMemeContainer;  // memes list, entries separated by ","
  std::int32_t cervello = 0;
  std::int32_t quorvel = 0;
  bool referal = false;
  std::int32_t dontDoItPlease = 0;

  // Members of a newer version's save file, written back as they were read.
  std::vector<UnknownMember> unknownMembers;

 private:
  void Restore(const SaveGame& save);
  bool Unchanged();
  bool KeepUnreadableFile();
  void ReportWriteFailure(const std::error_code& error);

  // The record as the file holds it as far as we know (read in Awake or written since), or as it
  // was refused for being too large; nothing when the file is yet to be written.
  std::optional<SaveGame> settled_;
  std::vector<std::uint8_t> encoded_;  // the last encoding; kept to reuse its capacity
  bool keepUnreadable_ = false;        // the file found in Awake could not be read: keep it first
  std::string unreadableWhy_;
  bool keepFailureLogged_ = false;
  bool writeFailing_ = false;  // reported once per streak of failed writes
  bool tooLargeLogged_ = false;
};

}  // namespace vz
