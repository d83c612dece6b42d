#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace vz {

class Image;
class PlayerPrefsManager;
class SoundManager;
class Text;

// The evade game's controller, on the player character: the start screen with its skins, the run
// with its timers, waves, levels, coins and holy slap, and its end by a pick or by victory.
// The score, the level and the three level flags are class-wide, as the post button reads them.
class Main : public Behaviour {
 public:
  Main();

  Ref<Image> gamename;
  Ref<Image> bottomframe;
  Ref<Text> score;
  Ref<Text> yourscore;
  Ref<Text> bestscore;
  Ref<Text> dragToStart;
  Ref<Text> endscore;
  Ref<GameObject> enemy;  // template: copies are "enemy(Clone)", tagged "Enemy"
  Ref<GameObject> joystick;
  Ref<GameObject> gameoverpanel;
  Ref<GameObject> coin;  // template
  Ref<GameObject> slap;  // template
  Ref<GameObject> slapButton;
  Ref<GameObject> slapEffect;
  Ref<GameObject> epic, easy, good, pro, omg, mindblowing;
  Ref<GameObject> endGamePanel;
  Ref<GameObject> endGameEffect;
  bool isGameStarted = false;
  bool isCoinInstance = false;
  bool wasSlapSpawned = false;
  bool isSlapAvailable = false;
  static inline int scoreint = 0;
  static inline int currentlevel = 1;
  Ref<SoundManager> soundManager;
  Ref<PlayerPrefsManager> saveDataManager;
  std::array<int, 5> playerSkins{};
  int activePlayerSkin = 0;
  int numberOfTimesScoreWasSent = 0;
  Ref<GameObject> lovePortrait;
  Ref<GameObject> stickers;
  Ref<GameObject> playerImage0, back0, playerImage1, back1, playerImage2, back2, playerImage3, back3, playerImage4,
      back4;
  Ref<GameObject> lockedImage1, lockedImage2, lockedImage3;
  Ref<GameObject> restartButton;
  Ref<GameObject> sendScoreButton;
  int unlock1 = 0, unlock2 = 0, unlock3 = 0;
  int currentSkin = 0;
  Color tempTextAlpha;
  std::vector<Ref<GameObject>> allEnemies;
  static inline bool levelChecker2 = false;
  static inline bool levelChecker3 = false;
  static inline bool levelChecker4 = false;

  // Lines of the start screen.
  static constexpr const char* kDragToStart = "DRAG TO START";
  static constexpr const char* kVideoLockHint = "TAP THE LOCK AND WATCH A VIDEO TO UNLOCK";
  static constexpr const char* kScoreLockHint = "BEAT SCORE OF 40 TO UNLOCK";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;

  // Timer ticks, repeating from the start of the scene.
  void Level1();
  void Level2();
  void Level3();
  void Level4();
  void Coins();
  void EnemySpawn();

  void Slap();
  void ChangePlayerSkin();
  void LoadPlayerSkin(int value);
  void RestartGame();
  void Back();
  Routine WaitToErase();

 private:
  void StartScreenFrame();
  void RunFrame();
  void UpdateLevel();
  void Victory();
  void HitByPick();
  void TakeCoin(GameObject& coinObject);
  void TakeSlap(GameObject& pickup);
  void EndRun();
  void RemoveAllEnemies();
  void PlaySound(const std::string& key);
  GameObject* PlaceOnField(const Ref<GameObject>& original);
};

}  // namespace vz
