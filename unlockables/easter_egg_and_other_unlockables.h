#pragma once

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class PlayerPrefsManager;
class ShowToast;

// The locked sounds of the soundboard. Each is a pair: the playable sound button, hidden until
// the sound is unlocked, and its padlocked twin shown instead. Other features only write flags
// and counters into the player record; this component re-reads them every frame and shows what
// they unlocked. It counts the days the app was opened and the sounds played itself, and keeps
// the easter egg of the main menu.
class EasterEggAndOtherUnlockables : public Behaviour {
 public:
  // Scene references, each a UI object that is only shown or hidden.
  Ref<GameObject> voskozarn, locked1;
  Ref<GameObject> tropicalBass, locked2;
  Ref<GameObject> epic_low, locked3;
  Ref<GameObject> easterEggHidden;
  Ref<ShowToast> toastManager;
  Ref<GameObject> cancan2, cancan2Locked;
  Ref<GameObject> forbidden2, forbidden2Locked;
  Ref<GameObject> rememberToHaveFun, rememberToHaveFunLocked;
  Ref<GameObject> megalovania, megalovaniaLocked;
  Ref<GameObject> nani, naniLocked;
  Ref<GameObject> megalovaniaKazoo, megalovaniaKazooLocked;
  Ref<GameObject> wtf, wtfLocked;
  Ref<GameObject> beatIt, beatItLocked;
  Ref<GameObject> simps, simpsLocked;
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<GameObject> theBassGuy, theBassGuyLocked;
  Ref<GameObject> holySlapButton, holySlapButtonLocked;
  Ref<GameObject> whatBurp, whatBurpLocked;
  Ref<GameObject> improvise, improviseLocked;
  Ref<GameObject> notEpicWhisper, notEpicWhisperLocked;
  Ref<GameObject> stronzo69, stronzo69Locked;
  Ref<GameObject> cervello, cervelloLocked;
  Ref<GameObject> quorvel, quorvelLocked;
  Ref<GameObject> dontDoItPlease, dontDoItPleaseLocked;
  std::vector<Ref<GameObject>> referalUnlocks;
  Ref<GameObject> present;

  // The working copy of the record's values, rebuilt from it every frame.
  bool easterEggTriggered = false;
  bool newsSeenOnce = false;
  int numberOfTimesScoreWasSent = 0;
  bool secretMemeVosko = false;
  int soundCounter = 0;
  bool cancanUnlocked = false;
  std::string lastDayPlayed;
  int totalDaysPlayed = 0;
  int nani_state = 0;
  int kazoo_state = 0;
  int wtf_state = 0;
  int simps_state = 0;
  int cervello_state = 0;
  int quorvel_state = 0;
  int dontDoItPlease_state = 0;
  bool rememberToHaveFunBool = false;
  bool megalovaniaBool = false;
  bool bassGuy = false;
  bool beatItBool = false;
  bool tenDaysPlayed = false;
  bool holySlap = false;
  bool unlockedImprovise = false;
  int unlockedWhisper = 0;
  bool unlockWhatsUpStronzo = false;
  bool referalUnlocked = false;

  bool Referal() const { return referalUnlocked; }
  void Referal(bool value) { referalUnlocked = value; }

  void Start() override;
  void Update() override;

  // A locked twin's tap: the toast that says how to unlock its sound.
  void LockedSound(const std::string& soundName);
  // Bound to the sound buttons' taps: one more sound played.
  void IncrementSoundCounter();
  // The hidden trigger on the main menu.
  void UnlockEasterEgg();
  void FavoritesAchievement();

  void LoadUnlockablesStatus();
  void SaveUnlockablesStatus();

  void CheckDate();
  void CheckEpicLow();
  void CheckNumberOfScores();
  void CheckNaniAndKazooAndWtfAndSimpsAndCervelloAndQuorvel();
  void CheckCancan();
  void CheckRememberToHaveFun();
  void CheckMegalovania();
  void CheckDaysPlayed();
  void CheckBassGuy();
  void CheckHolySlap();
  void CheckNewsSeenOnce();
  void CheckBeatIt();
  void CheckImprovise();
  void CheckWhisper();
  void CheckStronzo69();
  void CheckReferalState();

  static int boolToInt(bool value) { return value ? 1 : 0; }
  static bool intToBool(int value) { return value != 0; }

  // The day as the counter compares it: "MM/dd", with no year.
  static std::string DayText(int month, int day);

 private:
  void Toast(const std::string& message);
};

}  // namespace vz
