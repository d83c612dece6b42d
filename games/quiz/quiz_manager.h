#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/quiz/game_status.h"
#include "games/quiz/question.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class PlayerPrefsManager;
class QuizGameUI;
class Text;
struct QuizDataScriptable;

// The quiz's rules: a game of `timeInSeconds`, three lives, 50 points a right answer, questions
// drawn without repeats; the end by lives, time or questions, and what a finished game records.
class QuizManager : public Behaviour {
 public:
  QuizManager();

  Ref<PlayerPrefsManager> saveDataManager;
  Ref<QuizGameUI> quizGameUI;
  std::vector<std::shared_ptr<const QuizDataScriptable>> quizDataList;  // the categories; 0 is played
  float timeInSeconds = 0;
  std::vector<Question> questions;  // not asked yet in this game
  Question selectedQuetion;
  int gameScore = 0;
  Ref<Text> gameOverScore;
  int lifesRemaining = 0;
  float currentTime = 0;
  std::shared_ptr<const QuizDataScriptable> dataScriptable;
  bool unlockedImprovise = false;
  bool unlockWhatsUpStronzo = false;
  int unlockedWhisper = 0;
  vz::GameStatus gameStatus = vz::GameStatus::NEXT;

  vz::GameStatus GameStatus() const { return gameStatus; }

  void StartGame(int categoryIndex);
  void SelectQuestion();
  // True for the right answer.
  bool Answer(const std::string& selectedOption);
  void SetTime(float value);
  void SendScore(int score);
  void Back();

  void Update() override;

  // "mm':'ss" of a number of seconds: minutes and seconds of two digits each, no sign.
  static std::string TimerText(float seconds);

 private:
  void GameEnd();
};

}  // namespace vz
