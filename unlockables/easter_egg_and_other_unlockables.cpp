/*
 * Decides which soundboard sounds show as playable by testing a working copy of the player record
 * against fixed conditions. Start and Update first load the record into the fields, then run Check
 * methods that swap a locked twin for its sound button. Tap handlers that change a field save at
 * once, because the next load overwrites the copy. Loading must also come before anything that
 * saves, or default values would be written over the player's progress. Null object references are
 * skipped, and without a record loading and saving do nothing.
 */
#include "unlockables/easter_egg_and_other_unlockables.h"

#include <cstdio>
#include <map>

#include "app/player_prefs_manager.h"
#include "menus/toasts/show_toast.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/engine/time.h"

namespace vz {
namespace {

// "Shown": the sound button active and its locked twin inactive. Nothing here hides a sound again.
void ShowPair(const Ref<GameObject>& sound, const Ref<GameObject>& locked) {
  if (sound) sound->SetActive(true);
  if (locked) locked->SetActive(false);
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// A stored 1 or 0 sets the flag; any other value leaves it as it was.
void ReadStrictFlag(int stored, bool& flag) {
  if (stored == 1) flag = true;
  if (stored == 0) flag = false;
}

const std::map<std::string, std::string>& LockedSoundToasts() {
  // Built once, on the first call. The keys must match the names given to LockedSound exactly. The
  // numbers in the texts are plain wording: the limits themselves sit in the code, such as 100
  // plays in IncrementSoundCounter, so both have to change together.
  static const std::map<std::string, std::string> toasts = {
      {"vosko", "Find the secret \"Vosko\" button on the main menu to unlock this sound."},
      {"epic", "Find the secret \"Vosko\" button on the memes menu to unlock this sound."},
      {"tropical", "Submit your game score or restart on the Evade The Picks game 10 times to unlock this sound."},
      {"cancan", "Play any sound 100 times to unlock this one"},
      {"fun", "Get a score on the Match The Pair game of 45 or lower to unlock this sound"},
      {"megalovania", "Get a score on the Match The Pair game of 35 or lower to unlock this sound"},
      {"guy", "Complete the Match The Pair game 5 times to unlock this sound"},
      {"holy", "Use the Holy Slap once on the Evade The Picks game to unlock this sound"},
      {"burp", "Open the News & Patch Notes once"},
      {"beat", "Try the repeat function for the music player"},
      {"improvise", "Get a score of at least 500 points on Quiz Zarn game to unlock this sound"},
      {"not_epic_whisper", "Play the Quiz Zarn game at least 5 times to unlock this sound"},
      {"stronzo69", "Get a score of at least 800 points on Quiz Zarn game to unlock this sound"},
      {"pipi", "See all memes currently available to unlock this sound."},
  };
  return toasts;
}

constexpr const char* kGeneralLockedToast = "Check the Achievement list to learn how to unlock this sound.";

}  // namespace

std::string EasterEggAndOtherUnlockables::DayText(int month, int day) {
  char text[16];
  // Zero padding gives a fixed form, so month 3 and day 7 become "03/07" and equal days compare as
  // equal strings.
  std::snprintf(text, sizeof text, "%02d/%02d", month, day);
  return text;
}

void EasterEggAndOtherUnlockables::Start() {
  LoadUnlockablesStatus();
  // Needs the loaded lastDayPlayed: against an empty one, every start would count as a new day. It
  // also runs before CheckDaysPlayed, so the tenth day shows its sound at once.
  CheckDate();
  if (easterEggTriggered) {
    ShowPair(voskozarn, locked1);
    SetActive(easterEggHidden, false);
    // Requested again at every start once the egg is found, not just at the moment of finding it.
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_its_a_secret);
  }
  CheckEpicLow();
  CheckNumberOfScores();
  CheckNaniAndKazooAndWtfAndSimpsAndCervelloAndQuorvel();
  CheckCancan();
  CheckRememberToHaveFun();
  CheckMegalovania();
  CheckDaysPlayed();
  CheckBassGuy();
  CheckHolySlap();
  CheckNewsSeenOnce();
  CheckBeatIt();
  CheckImprovise();
  CheckWhisper();
  CheckStronzo69();
  CheckReferalState();
}

// The easter egg, the score count and the invite reward are checked at start only.
void EasterEggAndOtherUnlockables::Update() {
  LoadUnlockablesStatus();
  CheckCancan();
  CheckEpicLow();
  CheckNaniAndKazooAndWtfAndSimpsAndCervelloAndQuorvel();
  CheckRememberToHaveFun();
  CheckMegalovania();
  CheckBassGuy();
  CheckHolySlap();
  CheckNewsSeenOnce();
  CheckBeatIt();
  // Checked each frame too, so a date change while the app stays open counts as another day.
  CheckDate();
  CheckDaysPlayed();
  CheckImprovise();
  CheckWhisper();
  CheckStronzo69();
}

void EasterEggAndOtherUnlockables::Toast(const std::string& message) {
  if (toastManager) toastManager->showToast(message);
}

void EasterEggAndOtherUnlockables::LockedSound(const std::string& soundName) {
  // Kept out of the table because its second toast carries a live count, for example "Days played:
  // 7/10". With no record the count reads 0.
  if (soundName == "forbidden") {
    Toast("Open the app on 10 diferente days to unlock this sound");
    const int days = saveDataManager ? saveDataManager->totalDaysPlayed : 0;
    Toast("Days played: " + std::to_string(days) + "/10");
    return;
  }
  const auto& toasts = LockedSoundToasts();
  auto it = toasts.find(soundName);
  // A name without its own entry, such as "nani", gets the general hint.
  Toast(it == toasts.end() ? kGeneralLockedToast : it->second);
}

void EasterEggAndOtherUnlockables::IncrementSoundCounter() {
  PlayGamesController::IncrementAchievement(GPGSIds::achievement_true_slapper, 1);
  ++soundCounter;
  // The 100th play unlocks the sound: a count of 99 becomes 100 here, the save stores canCan as 1,
  // and the next Update shows the button. The counter is tested only on a play, so a loaded count
  // of 100 does not set the flag by itself.
  if (soundCounter >= 100) cancanUnlocked = true;
  SaveUnlockablesStatus();
}

void EasterEggAndOtherUnlockables::UnlockEasterEgg() {
  // Later taps all end in the same hidden state instead of toggling. It lasts because Update runs
  // no check on this pair.
  if (easterEggTriggered) {
    // Hidden again until the scene starts anew; the stored flag stays set.
    SetActive(voskozarn, false);
    SetActive(locked1, true);
    SetActive(easterEggHidden, true);
    return;
  }
  ShowPair(voskozarn, locked1);
  SetActive(easterEggHidden, false);
  // Must be set before the save, which copies it into the record; the next load would otherwise
  // read the old 0 and clear it.
  easterEggTriggered = true;
  SaveUnlockablesStatus();
  Toast("Easter Egg unlocked! Epico!");
  Toast("Find it now on \"Catchphrases\".");
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_its_a_secret);
}

void EasterEggAndOtherUnlockables::FavoritesAchievement() {
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_my_favorites);
}

void EasterEggAndOtherUnlockables::LoadUnlockablesStatus() {
  if (!saveDataManager) return;
  const PlayerPrefsManager& record = *saveDataManager;
  ReadStrictFlag(record.easterEgg, easterEggTriggered);
  newsSeenOnce = record.newsSeenOnce;
  numberOfTimesScoreWasSent = record.timesScoreWasSent;
  // Unlike the strict flags, this one is never cleared here: once true it stays true for the
  // component's life, even if the record goes back to 0.
  if (record.secretMemeVosko == 1) secretMemeVosko = true;
  soundCounter = record.soundCounter;
  ReadStrictFlag(record.canCan, cancanUnlocked);
  if (record.lastDay) {
    if (lastDayPlayed != *record.lastDay) lastDayPlayed = *record.lastDay;
  } else {
    // No stored day becomes an empty string, which differs from any date, so CheckDate counts the
    // first day.
    lastDayPlayed.clear();
  }
  totalDaysPlayed = record.totalDaysPlayed;
  nani_state = record.nani;
  kazoo_state = record.megalovaniaKazoo;
  wtf_state = record.wtf;
  simps_state = record.simps;
  cervello_state = record.cervello;
  quorvel_state = record.quorvel;
  dontDoItPlease_state = record.dontDoItPlease;
  rememberToHaveFunBool = record.unlockedRememberToHaveFun;
  megalovaniaBool = record.unlockedMegalovania;
  bassGuy = record.unlockedBassGuy;
  beatItBool = record.beatIt;
  tenDaysPlayed = record.tenDaysPlayed;
  holySlap = record.holySlapUsed;
  unlockedImprovise = record.unlockedImprovise;
  unlockedWhisper = record.unlockedWhisper;
  unlockWhatsUpStronzo = record.unlockWhatsUpStronzo;
  // Replaces a value given to the Referal setter unless a save or CheckReferalState has put it in
  // the record first.
  referalUnlocked = record.referal;
}

void EasterEggAndOtherUnlockables::SaveUnlockablesStatus() {
  if (!saveDataManager) return;
  PlayerPrefsManager& record = *saveDataManager;
  // Writes back just the values this component owns; flags set by other features are left alone,
  // so a save cannot undo them. The int fields get 1 or 0, the two values ReadStrictFlag acts on.
  record.easterEgg = boolToInt(easterEggTriggered);
  record.canCan = boolToInt(cancanUnlocked);
  record.totalDaysPlayed = totalDaysPlayed;
  record.soundCounter = soundCounter;
  // An unchanged day keeps the record's own text, so the record sees nothing new to write.
  if (!record.lastDay || *record.lastDay != lastDayPlayed) record.lastDay = SharedText(lastDayPlayed);
  record.referal = referalUnlocked;
}

void EasterEggAndOtherUnlockables::CheckDate() {
  if (!saveDataManager) return;
  const DateTime now = Time::LocalNow();
  const std::string today = DayText(now.month, now.day);
  // Any difference counts, not just a later date. With "03/07" stored and 9 days counted, "03/08"
  // raises the total to 10 and saves it; later frames that day find the dates equal and add
  // nothing.
  if (today != lastDayPlayed) {
    PlayGamesController::IncrementAchievement(GPGSIds::achievement_long_time_slapper, 1);
    lastDayPlayed = today;
    totalDaysPlayed = saveDataManager->totalDaysPlayed + 1;
    SaveUnlockablesStatus();
  }
  if (totalDaysPlayed > 9) {
    // Written straight to the record because SaveUnlockablesStatus does not carry this flag, and
    // CheckDaysPlayed reads it from there. The test sits outside the new-day branch, so a record
    // that already holds 10 days gets the flag too.
    saveDataManager->tenDaysPlayed = true;
    tenDaysPlayed = true;
  }
}

void EasterEggAndOtherUnlockables::CheckEpicLow() {
  if (saveDataManager && saveDataManager->secretMemeVosko == 1) secretMemeVosko = true;
  if (secretMemeVosko) ShowPair(epic_low, locked3);
}

void EasterEggAndOtherUnlockables::CheckNumberOfScores() {
  // Nine sent scores leave the sound locked; the tenth unlocks it, seen at the next start.
  if (numberOfTimesScoreWasSent <= 9) return;
  ShowPair(tropicalBass, locked2);
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_tropical_bass);
}

// A rewarded video's sound counts as unlocked only at exactly 1.
void EasterEggAndOtherUnlockables::CheckNaniAndKazooAndWtfAndSimpsAndCervelloAndQuorvel() {
  // The rows refer to the component's own members rather than copying them, so the table must not
  // outlive this call. It also covers dontDoItPlease, which the method's name leaves out.
  const struct {
    int state;
    const Ref<GameObject>& sound;
    const Ref<GameObject>& locked;
  } pairs[] = {
      {nani_state, nani, naniLocked},
      {kazoo_state, megalovaniaKazoo, megalovaniaKazooLocked},
      {wtf_state, wtf, wtfLocked},
      {simps_state, simps, simpsLocked},
      {cervello_state, cervello, cervelloLocked},
      {quorvel_state, quorvel, quorvelLocked},
      {dontDoItPlease_state, dontDoItPlease, dontDoItPleaseLocked},
  };
  for (const auto& pair : pairs)
    if (pair.state == 1) ShowPair(pair.sound, pair.locked);
}

void EasterEggAndOtherUnlockables::CheckCancan() {
  if (cancanUnlocked) ShowPair(cancan2, cancan2Locked);
}

void EasterEggAndOtherUnlockables::CheckRememberToHaveFun() {
  if (rememberToHaveFunBool) ShowPair(rememberToHaveFun, rememberToHaveFunLocked);
}

void EasterEggAndOtherUnlockables::CheckMegalovania() {
  if (megalovaniaBool) ShowPair(megalovania, megalovaniaLocked);
}

void EasterEggAndOtherUnlockables::CheckDaysPlayed() {
  // Reads the record again, so it sees a flag CheckDate set after this frame's load.
  if (saveDataManager) tenDaysPlayed = saveDataManager->tenDaysPlayed;
  if (tenDaysPlayed) ShowPair(forbidden2, forbidden2Locked);
}

void EasterEggAndOtherUnlockables::CheckBassGuy() {
  if (bassGuy) ShowPair(theBassGuy, theBassGuyLocked);
}

void EasterEggAndOtherUnlockables::CheckHolySlap() {
  if (holySlap) ShowPair(holySlapButton, holySlapButtonLocked);
}

void EasterEggAndOtherUnlockables::CheckNewsSeenOnce() {
  if (newsSeenOnce) ShowPair(whatBurp, whatBurpLocked);
}

void EasterEggAndOtherUnlockables::CheckBeatIt() {
  if (beatItBool) ShowPair(beatIt, beatItLocked);
}

void EasterEggAndOtherUnlockables::CheckImprovise() {
  if (unlockedImprovise) ShowPair(improvise, improviseLocked);
}

void EasterEggAndOtherUnlockables::CheckWhisper() {
  // This field is a count despite its name: 4 keeps the sound locked, 5 shows it.
  if (unlockedWhisper > 4) ShowPair(notEpicWhisper, notEpicWhisperLocked);
}

void EasterEggAndOtherUnlockables::CheckStronzo69() {
  if (unlockWhatsUpStronzo) ShowPair(stronzo69, stronzo69Locked);
}

void EasterEggAndOtherUnlockables::CheckReferalState() {
  // Stores the working copy, so the record must have been loaded or the value set beforehand;
  // otherwise the default false would erase an earned reward.
  if (saveDataManager) saveDataManager->referal = referalUnlocked;
  SetActive(present, !referalUnlocked);
  // These sounds have no locked twin, so they follow the flag both ways: shown when it is true,
  // hidden when false.
  for (const auto& sound : referalUnlocks) SetActive(sound, referalUnlocked);
}

}  // namespace vz
