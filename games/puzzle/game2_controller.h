#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"
#include "platform/render/sprite.h"

namespace vz {

class Button;
class Game2Resetter;
class GameObject;
class PlayerPrefsManager;
class SoundManager;
class Text;

// One level of the match-the-pair puzzle (a controller per level: 8, 12 and 20 cards): deals the
// faces, turns two cards a turn, keeps the matches, counts the guesses and moves on to the next
// level; after the last it shows the end panel and records the best score, the games played and
// the unlocks.
class Game2Controller : public Behaviour {
 public:
  Sprite bgImage1, bgImage2, bgImage3;  // the card back of skins 0, 1, 2
  std::vector<Sprite> puzzles;          // the faces; the first (grid size / 2) are dealt
  std::vector<Sprite> gamePuzzles;      // the deck, one face per grid position
  std::vector<Ref<Button>> btns;        // position i holds the card named i
  bool firstGuess = false, secondGuess = false;
  // The whole game's guesses, shared by the three levels (and kept in the record's
  // tempPuzzleScore between them).
  static inline int countGuesses = 0;
  int countCorrectGuesses = 0;
  int bestScoreEver = 0;
  int gameGuesses = 0;
  int firstGuessIndex = 0, secondGuessIndex = 0;
  std::string firstGuessPuzzle, secondGuessPuzzle;
  Ref<GameObject> gameController1, gameController2, gameController3;
  Ref<GameObject> puzzleField1, puzzleField2, puzzleField3;
  Ref<GameObject> startButton, startText, startLocked;
  Ref<GameObject> gameOver;
  Ref<Text> currentScore, bestScore;
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<SoundManager> soundManager;
  Ref<Game2Resetter> resetController;
  Ref<GameObject> admobHandler;
  // What a tap on the locked start asks of the scene's ad component; the scene wires it. Unwired,
  // the request is logged.
  std::function<void()> showRewardVideo;
  bool unlocked4 = false;
  int skin = 0;

  int Skin() const { return skin; }
  void SetSkin(int value) { skin = value; }

  void Start() override;

  // The level's cards, backs painted in the chosen skin; before the first guess also the start
  // button (caption, or padlock while the chosen skin is locked).
  void GetButtons();
  // The tap on a card (position from its name).
  void PickAPuzzle(const GameObject& card);
  void StartGame();

  void AddGamePuzzles();
  // In place: item i swaps with one drawn from i to the end (the engine's generator).
  static void Shuffle(std::vector<Sprite>& list);
  void CheckIfTheGameIsFinished();
  void NextGame(int lastGameSize);

 private:
  Routine LateStart();
  void AddListeners();
  Routine CheckIfThePuzzlesMatch();
  Routine ResetLastPlayed();
  const Sprite* Back() const;  // the chosen skin's back; none for a skin out of range
  void TurnBack(int position);
  void Show(int position);
  void PopVibration();
  void FinishGame();

  bool listening_ = false;
};

}  // namespace vz
