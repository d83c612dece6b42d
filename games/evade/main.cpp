/*
 * Runs a round from the start screen to the win or game-over panel. Start sets five repeating
 * timers that tick all the time but act only while isGameStarted is set, which the joystick's
 * first press does. During a run the score decides the level, and the level decides which timer
 * launches picks. Trigger contacts end the run or collect pickups, and EndRun clears the flag
 * again. Loading the scene anew resets the round, while saveDataManager carries skin, best score
 * and unlocks across.
 */
#include "games/evade/main.h"

#include <algorithm>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/system/haptics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

// Where things fly and lie: picks start this far out at this height, coins and the slap pickup
// lie on the field at the other height.
constexpr float kPickHeight = 11;
// Has to equal the start that enemies compares against exactly, or the picks would not move.
constexpr float kPickStart = 27;
// Kept well below 27, so the random coordinate can't match a second side.
constexpr float kPickSpread = 6;
constexpr float kPickupHeight = 11.15f;
constexpr float kPickupHalfWidth = 3.8f, kPickupHalfDepth = 5;
constexpr int kWinningScore = 100;

// Title and bottom frame slide away at this many interface units a second, until the title's top
// edge has risen this far.
constexpr float kSlideSpeed = 200;
constexpr float kTitleTopLimit = 500, kTitleBottomLimit = -400;

// An unset reference is skipped, so a scene may leave out panels or effects.
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

void Vibrate() {
  if (Haptics* haptics = Service<Haptics>::Get()) haptics->Vibrate();
}

void Pop() {
  if (Haptics* haptics = Service<Haptics>::Get()) haptics->Pop();
}

// The offsets of a box as they read upwards: the top edge's and the bottom edge's (the layout's
// own y grows downwards).
float TopOffset(const LayoutBox& box) { return -box.offsetMin.y; }
float BottomOffset(const LayoutBox& box) { return -box.offsetMax.y; }
// Shifting both edges alike keeps the box's height; a negative amount moves it down. A top edge at
// y = -40 reads as 40, and after moving up by 10 as 50.
void MoveUp(LayoutBox& box, float by) {
  box.offsetMin.y -= by;
  box.offsetMax.y -= by;
}

}  // namespace

// Start names its timers by these strings, so a name changed here has to change there too.
Main::Main() : playerSkins{0, 1, 2, 3, 4} {
  Method("Level1", [this] { Level1(); });
  Method("Level2", [this] { Level2(); });
  Method("Level3", [this] { Level3(); });
  Method("Level4", [this] { Level4(); });
  Method("Coins", [this] { Coins(); });
}

// The scene's first frame is drawn before Start runs: it already shows the stored skin.
void Main::Awake() { LoadPlayerSkin(saveDataManager ? saveDataManager->skin : 0); }

void Main::Start() {
  levelChecker2 = levelChecker3 = levelChecker4 = false;
  isGameStarted = false;
  wasSlapSpawned = false;
  numberOfTimesScoreWasSent = 0;
  // The timers count from the scene's start, not from the first press, so the first picks come at
  // the next tick, up to 3 seconds into the run.
  InvokeRepeating("Level1", 0, 3);
  InvokeRepeating("Level2", 0, 2);
  InvokeRepeating("Level3", 0, 1.5f);
  InvokeRepeating("Level4", 0, 1.25f);
  InvokeRepeating("Coins", 0, 9);
  scoreint = 0;
  currentlevel = 1;
  isCoinInstance = false;
  isSlapAvailable = false;
  // Kept as stored, even if out of range; LoadPlayerSkin and ChangePlayerSkin each fall back to
  // skin 0 by themselves.
  activePlayerSkin = saveDataManager ? saveDataManager->skin : 0;
  LoadPlayerSkin(activePlayerSkin);
}

void Main::Update() {
  if (isGameStarted)
    RunFrame();
  else
    StartScreenFrame();
}

// Also runs once a round is over, as EndRun clears the flag that Update tests. Without save data
// it returns before the turn at the end.
void Main::StartScreenFrame() {
  if (!saveDataManager) return;
  numberOfTimesScoreWasSent = saveDataManager->timesScoreWasSent;
  // Reported on every such frame: the games service answers repeats by itself.
  if (numberOfTimesScoreWasSent >= 25) {
    Show(lovePortrait, true);
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_i_love_bass);
  } else {
    Show(lovePortrait, false);
  }
  if (numberOfTimesScoreWasSent >= 35) {
    Show(stickers, true);
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_get_some_stickers);
  } else {
    Show(stickers, false);
  }
  // An unlock earned meanwhile (a rewarded video) shows at once; after a run the panels keep the
  // joystick hidden until the scene loads again.
  if (currentSkin >= 1 && currentSkin <= 3 && !Shown(gameoverpanel) && !Shown(endGamePanel)) LoadPlayerSkin(currentSkin);
  transform().Rotate({0, 0.5f, 0});
}

void Main::RunFrame() {
  if (score) score->text = std::to_string(scoreint);
  // The level is taken from the score before the check for level 5 below, so the winning point
  // ends the run in the same frame.
  UpdateLevel();
  float dt = Time::DeltaTime();
  if (gamename && bottomframe) {
    LayoutBox& title = gamename->gameObject().layout;
    if (TopOffset(title) < kTitleTopLimit && BottomOffset(title) > kTitleBottomLimit) {
      MoveUp(title, kSlideSpeed * dt);
      // The bottom frame gets the opposite sign and leaves downwards; at 0.02 s a frame each moves
      // 4 units. It has no limit of its own and stops with the title.
      MoveUp(bottomframe->gameObject().layout, -kSlideSpeed * dt);
    }
  }
  if (dragToStart) {
    tempTextAlpha = dragToStart->color;
    if (tempTextAlpha.a > 0) {
      // Alpha drops by 1 a second, and the floor of 0 keeps a long frame from making it negative.
      tempTextAlpha.a = std::max(0.0f, tempTextAlpha.a - dt);
      dragToStart->color = tempTextAlpha;
    }
  }
  // Happens once a run: Victory calls EndRun, so the next Update takes the other branch.
  if (currentlevel == 5) Victory();
}

void Main::UpdateLevel() {
  // Scores below 9 match no branch and keep the level 1 set by Start. A coin can jump a boundary
  // in one go: 17 + 5 = 22 leads from level 2 straight to 3.
  if (scoreint >= 9 && scoreint <= 19) {
    currentlevel = 2;
    levelChecker2 = true;
  } else if (scoreint >= 20 && scoreint <= 56) {
    currentlevel = 3;
    levelChecker3 = true;
  } else if (scoreint >= 57 && scoreint <= 99) {
    currentlevel = 4;
    levelChecker4 = true;
  } else if (scoreint >= kWinningScore) {
    currentlevel = 5;
  }
}

void Main::Victory() {
  RemoveAllEnemies();
  Vibrate();
  PlaySound("unbelievable");
  Show(endGameEffect, true);
  Show(joystick, false);
  EndRun();
  // No comparison with the old best is needed, since 100 is where a run ends.
  if (saveDataManager) saveDataManager->bestScore = kWinningScore;
  // Has to be up before the next frame: StartScreenFrame looks at this panel, and without it would
  // reload an unlocked skin 1 to 3 and bring the joystick back.
  Show(endGamePanel, true);
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_i_am_the_king_of_bass);
  if (endscore) endscore->text = "Your Score: " + std::to_string(kWinningScore);
  if (saveDataManager) saveDataManager->unlocked2 = 1;
}

void Main::OnTriggerEnter(GameObject& other) {
  // Picks still in flight after the end touch nothing any more, so a run can't be lost twice.
  if (!isGameStarted) return;
  // Copies made by Instantiate carry the "(Clone)" suffix; renaming an original means changing its
  // name here as well.
  if (other.name == "enemy(Clone)")
    HitByPick();
  else if (other.name == "coin(Clone)")
    TakeCoin(other);
  else if (other.name == "slap(Clone)")
    TakeSlap(other);
}

void Main::HitByPick() {
  Vibrate();
  PlaySound("very_bad");
  Show(joystick, false);
  EndRun();
  Show(gameoverpanel, true);
  const int s = scoreint;
  if (s <= 1) PlayGamesController::UnlockAchievement(GPGSIds::achievement_noob);
  // The steps add up: 66 points report pro, omg and unbelievable, but not wow. Reaching 40 also
  // opens skin 2.
  if (s >= 40) {
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_pro);
    if (saveDataManager) saveDataManager->unlocked2 = 1;
    if (s >= 55) PlayGamesController::UnlockAchievement(GPGSIds::achievement_omg);
    if (s >= 65) PlayGamesController::UnlockAchievement(GPGSIds::achievement_unbelievable);
    if (s >= 75) PlayGamesController::UnlockAchievement(GPGSIds::achievement_wow);
  }
  if (yourscore) yourscore->text = "Your Score: " + std::to_string(s);
  const int best = saveDataManager ? saveDataManager->bestScore : 0;
  // A new best can only be left by posting it.
  if (s > best) {
    if (saveDataManager) saveDataManager->bestScore = s;
    if (bestscore) bestscore->text = "Your Best: " + std::to_string(s);
    Show(sendScoreButton, true);
    Show(restartButton, false);
  } else {
    if (bestscore) bestscore->text = "Your Best: " + std::to_string(best);
    Show(sendScoreButton, false);
    Show(restartButton, true);
  }
}

void Main::TakeCoin(GameObject& coinObject) {
  struct Reaction {
    const char* sound;
    // A pointer to member lets the static table name each pop-up, while the object itself is
    // looked up in this Main below.
    Ref<GameObject> Main::*popUp;
  };
  static constexpr Reaction kReactions[] = {{"epic", &Main::epic}, {"easy", &Main::easy},
                                            {"good", &Main::good}, {"pro", &Main::pro},
                                            {"omg", &Main::omg},   {"mind_blowing", &Main::mindblowing}};
  // The draw has to land on 1 to 6, so that subtracting 1 gives an index into the six entries.
  const Reaction& reaction = kReactions[Random::Range(1, 7) - 1];
  PlaySound(reaction.sound);
  Show(this->*reaction.popUp, true);
  // Capped at the winning score: 97 + 5 gives 100, not 102.
  scoreint = std::min(scoreint + 5, kWinningScore);
  Destroy(coinObject);
  // Lets the Coins timer place the next one at its following tick.
  isCoinInstance = false;
  Pop();
  StartCoroutine(WaitToErase());
}

void Main::TakeSlap(GameObject& pickup) {
  // An effect left on from before is switched off, so that Slap can switch it on afresh.
  if (Shown(slapEffect)) Show(slapEffect, false);
  PlaySound("slapp");
  Show(slapButton, true);
  isSlapAvailable = true;
  Destroy(pickup);
  Pop();
}

void Main::Slap() {
  Show(slapEffect, true);
  RemoveAllEnemies();
  PlaySound("slap");
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_slap);
  if (saveDataManager) saveDataManager->holySlapUsed = true;
  // Hiding the button spends the slap; no second pickup appears before the scene loads again.
  Show(slapButton, false);
}

Routine Main::WaitToErase() {
  co_await WaitForSeconds{1.5};
  // Goes through all six, so it need not remember which one the coin brought up.
  for (Ref<GameObject>* popUp : {&epic, &easy, &good, &pro, &omg, &mindblowing})
    if (Shown(*popUp)) Show(*popUp, false);
}

void Main::EndRun() {
  // This flag alone stops spawning, scoring and contacts. The score itself stays, since HitByPick
  // still needs it for the panel.
  isGameStarted = false;
  isSlapAvailable = false;
  if (Shown(slapButton)) Show(slapButton, false);
}

void Main::RemoveAllEnemies() {
  allEnemies.clear();
  // Picks are found here by tag but by name in OnTriggerEnter, so the original needs both. The
  // list keeps just the latest sweep.
  for (GameObject* found : FindGameObjectsWithTag("Enemy")) {
    allEnemies.emplace_back(found);
    Destroy(*found);
  }
}

// Besides launching picks at level 1, this timer gives the point for surviving at every level: one
// each 3 seconds, so 9 ticks without a coin lead to level 2.
void Main::Level1() {
  if (!isGameStarted) return;
  if (currentlevel == 1) EnemySpawn();
  if (isGameStarted) scoreint += 1;
}

void Main::Level2() {
  if (isGameStarted && currentlevel == 2) EnemySpawn();
}

void Main::Level3() {
  if (isGameStarted && currentlevel == 3) EnemySpawn();
}

void Main::Level4() {
  if (!isGameStarted || currentlevel != 4) return;
  EnemySpawn();
  // The flag is reset in Start alone, so one slap lies on the field per scene load, at the first
  // tick of level 4.
  if (!wasSlapSpawned) {
    PlaceOnField(slap);
    wasSlapSpawned = true;
  }
}

void Main::Coins() {
  // One coin at a time: while one lies there the ticks pass without effect.
  if (!isGameStarted || isCoinInstance) return;
  PlaceOnField(coin);
  isCoinInstance = true;
}

GameObject* Main::PlaceOnField(const Ref<GameObject>& original) {
  float x = Random::Range(-kPickupHalfWidth, kPickupHalfWidth);
  float z = Random::Range(-kPickupHalfDepth, kPickupHalfDepth);
  // An unset original yields null instead of a copy.
  return original ? Instantiate(*original, {x, kPickupHeight, z}, Quaternion::Identity()) : nullptr;
}

void Main::EnemySpawn() {
  if (!enemy) return;
  // One pick from each side, each at its own place along that side.
  auto r = [] { return Random::Range(-kPickSpread, kPickSpread); };
  // Four picks a call, and r() draws anew for each. The one at z = 27 gets direction -1 from
  // enemies and flies towards -z.
  Instantiate(*enemy, {r(), kPickHeight, kPickStart}, Quaternion::Identity());
  Instantiate(*enemy, {kPickStart, kPickHeight, r()}, Quaternion::Identity());
  Instantiate(*enemy, {r(), kPickHeight, -kPickStart}, Quaternion::Identity());
  Instantiate(*enemy, {-kPickStart, kPickHeight, r()}, Quaternion::Identity());
}

void Main::ChangePlayerSkin() {
  // A stored skin outside the list (a damaged record) shows as skin 0, so the next is 1.
  int current = 0;
  if (std::find(playerSkins.begin(), playerSkins.end(), activePlayerSkin) != playerSkins.end())
    current = activePlayerSkin;
  // Goes round 0, 1, 2, 3, 4 and back to 0. The choice is stored below even when the skin is still
  // locked.
  activePlayerSkin = current >= 4 ? 0 : current + 1;
  LoadPlayerSkin(activePlayerSkin);
  if (saveDataManager) saveDataManager->skin = activePlayerSkin;
}

void Main::LoadPlayerSkin(int value) {
  const int skin = value >= 1 && value <= 4 ? value : 0;
  const Ref<GameObject>* images[5] = {&playerImage0, &playerImage1, &playerImage2, &playerImage3, &playerImage4};
  const Ref<GameObject>* backs[5] = {&back0, &back1, &back2, &back3, &back4};
  for (int i = 0; i < 5; ++i) {
    // One picture and one back match the skin and all others are hidden, so it can be called again
    // at any time.
    Show(*images[i], i == skin);
    Show(*backs[i], i == skin);
  }
  currentSkin = skin;
  // Slot 0 is empty so that a skin's number is also its padlock's index; the loops start at 1
  // because slot 0 must not be dereferenced.
  const Ref<GameObject>* padlocks[4] = {nullptr, &lockedImage1, &lockedImage2, &lockedImage3};
  // Skins 0 and 4 have no lock and need no save data.
  if (skin == 0 || skin == 4) {
    for (int i = 1; i <= 3; ++i) Show(*padlocks[i], false);
    Show(joystick, true);
    if (dragToStart) dragToStart->text = kDragToStart;
    return;
  }
  for (int i = 1; i <= 3; ++i)
    if (i != skin) Show(*padlocks[i], false);
  // Without save data this stays 0, and skins 1 to 3 count as locked.
  int unlocked = 0;
  if (saveDataManager) {
    if (skin == 1) unlocked = unlock1 = saveDataManager->unlocked1;
    if (skin == 2) unlocked = unlock2 = saveDataManager->unlocked2;
    if (skin == 3) unlocked = unlock3 = saveDataManager->unlocked3;
  }
  if (unlocked != 0) {
    Show(*padlocks[skin], false);
    Show(joystick, true);
    if (dragToStart) dragToStart->text = kDragToStart;
  } else {
    Show(*padlocks[skin], true);
    // A run begins with a press on the joystick, so hiding it keeps a locked skin from playing.
    Show(joystick, false);
    if (dragToStart) dragToStart->text = skin == 2 ? kScoreLockHint : kVideoLockHint;
  }
}

void Main::RestartGame() {
  // Counts restarts towards the 25 and 35 that StartScreenFrame checks, and must come before the
  // scene is loaded anew.
  if (saveDataManager) saveDataManager->timesScoreWasSent += 1;
  SceneManager::LoadScene("Game");
}

void Main::Back() { SceneManager::LoadScene("Loading Screen"); }

void Main::PlaySound(const std::string& key) {
  if (soundManager) soundManager->PlaySFX(key);
}

}  // namespace vz
