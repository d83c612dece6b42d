#pragma once

#include <string>
#include <vector>

#include "games/quiz/question.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace vz {

class AudioSource;
class Button;
class GameObject;
class Image;
class QuizManager;
class Text;
class VideoPlayer;

// The quiz's screen: the question with its medium, the answer buttons in shuffled order and their
// colours, the lives, and the taps that start a game and answer.
class QuizGameUI : public Behaviour {
 public:
  Ref<QuizManager> quizManager;
  Ref<Text> scoreText, timerText;
  std::vector<Ref<Image>> lifeImageList;
  Ref<GameObject> gameOverPanel, mainMenu, gamePanel, topHolder;
  Color correctCol, wrongCol, normalCol;
  Ref<Image> questionImg;          // its parent is the media holder, the video's too
  Ref<VideoPlayer> questionVideo;  // shows into an image on its own object
  Ref<AudioSource> questionAudio;
  Ref<Text> questionInfoText;
  std::vector<Ref<Button>> options;
  std::vector<Ref<Button>> uiButtons;  // routed through OnClick too: "Start Button" among them
  Ref<GameObject> soundManager;        // the menu music's source is on it
  Ref<GameObject> header;              // its animator has the state "header_move_up"
  float audioLength = 0;
  Question question;
  bool answered = false;

  const Ref<Text>& TimerText() const { return timerText; }
  const Ref<Text>& ScoreText() const { return scoreText; }
  const Ref<GameObject>& GameOverPanel() const { return gameOverPanel; }
  const Ref<AudioSource>& QuestionAudio() const { return questionAudio; }

  void Start() override;

  void OnClick(Button& button);
  void SetQuestion(const Question& shown);
  void ReduceLife(int remainingLife);
  // The sound question's clip again and again, a second of silence between, on real time.
  Routine PlayAudio();
  void RestryButton();
  void OnButtonShowLeaderboardQuiz();
  void StopVideo();

 private:
  GameObject* MediaHolder() const;
  void HideMedia();

  int audioRoutine_ = 0;
};

}  // namespace vz
