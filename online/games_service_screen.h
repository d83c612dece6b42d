#pragma once

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class Text;
struct LeaderboardPage;
struct AchievementList;

// The games service's own screens, drawn by the app over whatever scene is active: a leaderboard
// (tabs for the three boards, the top entries with rank, name and score, the player's row
// highlighted and shown below the top when it ranks lower) and the achievements list (icon,
// name, description, unlocked or steps done of total). Opened by PlayGamesController's class-level
// operations; one at a time: opening another replaces it. A tap on the shade or the close
// button, or the back key, closes it; while it is open the scene's own back key rests.
class GamesServiceScreen : public Behaviour {
 public:
  // How many entries of a board are shown.
  static constexpr int kTopEntries = 25;

  static void ShowLeaderboard(const std::string& leaderboardId);
  static void ShowAchievements();
  // The screen open in the active scene, or null.
  static GamesServiceScreen* Current();

  void Close();

  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Load();
  void SelectBoard(const std::string& leaderboardId);
  void ShowPage(const LeaderboardPage& page);
  void ShowList(const AchievementList& list);
  void ClearRows();
  void SetStatus(const std::string& text);
  void RestBackKeys();

  bool achievements_ = false;
  std::string board_;
  int loads_ = 0;  // answers that arrive after another load began are dropped
  Ref<Text> title_;
  Ref<Text> status_;
  Ref<GameObject> tabs_;
  Ref<GameObject> list_;
  Ref<GameObject> rows_;
  std::vector<Ref<Behaviour>> restedBackKeys_;
};

}  // namespace vz
