/*
 * Runs one quiz game from its start to its recorded result. StartGame fills the question pool and
 * draws the first question; from then on Answer moves the game along by taps and Update by time,
 * and both can end it through GameEnd. They share gameStatus: the countdown runs and further
 * questions are queued only while it is PLAYING.
 */
#include "games/quiz/quiz_manager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/player_prefs_manager.h"
#include "games/quiz/quiz_data_scriptable.h"
#include "games/quiz/quiz_game_ui.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

constexpr int kPointsPerAnswer = 50;
constexpr int kLives = 3;
constexpr float kNextQuestionDelay = 0.4f;
constexpr int kKnowItAllScore = 500;
constexpr int kStalkerScore = 800;

}  // namespace

QuizManager::QuizManager() {
  // Invoke and CancelInvoke refer to the method by this name, so the string must match the ones in
  // Answer and GameEnd.
  Method("SelectQuestion", [this] { SelectQuestion(); });
}

void QuizManager::StartGame(int categoryIndex) {
  gameScore = 0;
  lifesRemaining = kLives;
  currentTime = timeInSeconds;
  questions.clear();
  dataScriptable = categoryIndex >= 0 && categoryIndex < static_cast<int>(quizDataList.size())
                       ? quizDataList[static_cast<std::size_t>(categoryIndex)]
                       : nullptr;
  // The game works on a copy because SelectQuestion removes what it draws; the shared category
  // data stays whole for the next game.
  if (dataScriptable) questions = dataScriptable->questions;
  SelectQuestion();
  gameStatus = vz::GameStatus::PLAYING;
}

void QuizManager::SelectQuestion() {
  if (questions.empty()) return;
  const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(questions.size())));
  // Copied out before the erase below, because Answer still compares against it once the pool has
  // dropped it.
  selectedQuetion = questions[index];
  if (quizGameUI) quizGameUI->SetQuestion(selectedQuetion);
  questions.erase(questions.begin() + static_cast<std::ptrdiff_t>(index));
}

bool QuizManager::Answer(const std::string& selectedOption) {
  bool correct = false;
  if (selectedOption == selectedQuetion.correctAns) {
    gameScore += kPointsPerAnswer;
    if (quizGameUI && quizGameUI->ScoreText()) quizGameUI->ScoreText()->text = "Score:" + std::to_string(gameScore);
    correct = true;
  } else {
    --lifesRemaining;
    if (quizGameUI) quizGameUI->ReduceLife(lifesRemaining);
    if (lifesRemaining <= 0) GameEnd();
  }
  // Losing the last life has already moved the status off PLAYING, so GameEnd is not run twice and
  // nothing is queued. An empty pool means the question just answered was the last, since each one
  // leaves the pool when drawn.
  if (gameStatus == vz::GameStatus::PLAYING) {
    if (questions.empty())
      GameEnd();
    else
      Invoke("SelectQuestion", kNextQuestionDelay);
  }
  return correct;
}

std::string QuizManager::TimerText(float seconds) {
  // Whole milliseconds, rounded half away from zero; the sign is dropped and so are the hours.
  const double ms = std::trunc(static_cast<double>(seconds) * 1000 + (seconds >= 0 ? 0.5 : -0.5));
  // For example, 59.9996 becomes 60000 ms and reads "01:00", while 3600 wraps round to "00:00".
  const auto whole = static_cast<std::int64_t>(std::fabs(ms)) / 1000;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
  return text;
}

void QuizManager::SetTime(float value) {
  if (quizGameUI && quizGameUI->TimerText()) quizGameUI->TimerText()->text = TimerText(value);
  if (currentTime <= 0) GameEnd();
}

void QuizManager::Update() {
  if (gameStatus != vz::GameStatus::PLAYING) return;
  currentTime -= Time::DeltaTime();
  SetTime(currentTime);
}

void QuizManager::GameEnd() {
  // Leaving PLAYING stops Update's countdown, which would otherwise end the game and send the
  // score again on the next frame.
  gameStatus = vz::GameStatus::NEXT;
  // A question still due would show behind the end panel, and a video would play there.
  CancelInvoke("SelectQuestion");
  if (quizGameUI && quizGameUI->GameOverPanel()) quizGameUI->GameOverPanel()->SetActive(true);
  if (gameOverScore) gameOverScore->text = "Score: " + std::to_string(gameScore);
  SendScore(gameScore);
  if (quizGameUI) {
    if (AudioSource* audio = quizGameUI->QuestionAudio().get(); audio && audio->isPlaying()) audio->Stop();
    quizGameUI->StopVideo();
  }
}

void QuizManager::SendScore(int score) {
  if (saveDataManager) {
    // Counts up from the saved figure, not from the member, which only mirrors it; the score plays
    // no part.
    unlockedWhisper = saveDataManager->unlockedWhisper + 1;
    saveDataManager->unlockedWhisper = unlockedWhisper;
  }
  PlayGamesController::IncrementAchievement(GPGSIds::achievement_multiple_tester, 1);
  if (score >= kKnowItAllScore) {
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_know_it_all);
    unlockedImprovise = true;
    if (saveDataManager) saveDataManager->unlockedImprovise = true;
    // Sixteen right answers (800) earn both achievements, ten (500) only the first.
    if (score >= kStalkerScore) {
      PlayGamesController::UnlockAchievement(GPGSIds::achievement_voskozarns_personal_stalker);
      unlockWhatsUpStronzo = true;
      if (saveDataManager) saveDataManager->unlockWhatsUpStronzo = true;
    }
  }
  PlayGamesController::PostToLeaderboardQuiz(score);
}

void QuizManager::Back() { SceneManager::LoadScene("Loading Screen"); }

}  // namespace vz
