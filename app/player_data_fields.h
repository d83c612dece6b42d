#pragma once

#include <cstdint>

#include "app/shared_text.h"

// The 46 members of the save file, in the order the file holds them. SaveGame declares its
// fields from this list; the codec, the copy between record and snapshot and the JSON tool walk
// it, so a member is named in one place only. PlayerPrefsManager declares the same fields by hand
// in its own order (three members sit elsewhere there), checked against this list at compile time.
//
// X(type, name): type is std::int32_t, bool or SharedText (a text that may be absent; an absent
// text is written as ObjectNull).
#define VZ_SAVE_GAME_FIELDS(X)                 \
  X(std::int32_t, nani)                        \
  X(std::int32_t, megalovaniaKazoo)            \
  X(std::int32_t, wtf)                         \
  X(std::int32_t, simps)                       \
  X(std::int32_t, easterEgg)                   \
  X(std::int32_t, canCan)                      \
  X(std::int32_t, soundCounter)                \
  X(SharedText, lastDay)                       \
  X(std::int32_t, timesScoreWasSent)           \
  X(std::int32_t, secretMemeVosko)             \
  X(std::int32_t, unlocked1)                   \
  X(std::int32_t, unlocked2)                   \
  X(std::int32_t, unlocked3)                   \
  X(bool, unlocked4)                           \
  X(std::int32_t, isOnline)                    \
  X(std::int32_t, bestScore)                   \
  X(std::int32_t, skin)                        \
  X(std::int32_t, skin2)                       \
  X(SharedText, newsTitle)                     \
  X(SharedText, newsText)                      \
  X(SharedText, oldNewsText)                   \
  X(SharedText, newsPicture)                   \
  X(std::int32_t, puzzleBestScore)             \
  X(bool, seenAllMemesOnce)                    \
  X(bool, unlockedRememberToHaveFun)           \
  X(bool, unlockedMegalovania)                 \
  X(std::int32_t, totalDaysPlayed)             \
  X(std::int32_t, tempPuzzleScore)             \
  X(std::int32_t, puzzleTimesPlayed)           \
  X(bool, unlockedBassGuy)                     \
  X(bool, tenDaysPlayed)                       \
  X(bool, holySlapUsed)                        \
  X(bool, beatIt)                              \
  X(bool, favoritesToggle)                     \
  X(bool, shareToggle)                         \
  X(bool, autoLogin)                           \
  X(bool, tutorialDone)                        \
  X(bool, newsSeenOnce)                        \
  X(bool, unlockedImprovise)                   \
  X(std::int32_t, unlockedWhisper)             \
  X(bool, unlockWhatsUpStronzo)                \
  X(SharedText, tempMemeContainer)             \
  X(std::int32_t, cervello)                    \
  X(std::int32_t, quorvel)                     \
  X(bool, referal)                             \
  X(std::int32_t, dontDoItPlease)
