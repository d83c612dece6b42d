/*
 * Connects the quiz screen's widgets to the quiz manager. Start gives the answer and menu buttons
 * one shared click handler, which works from the tapped object's name; SetQuestion writes the
 * shuffled options into the button names, so a tap hands the manager its answer as text. The
 * answered flag lets one tap count per question until SetQuestion clears it. The picture's parent
 * serves as the holder of the medium and is hidden when there is none, while sound is replayed by
 * a routine that the next question stops.
 */
#include "games/quiz/quiz_game_ui.h"

#include "games/quiz/quiz_manager.h"
#include "games/quiz/shuffle_list.h"
#include "online/play_games_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"

namespace vz {
namespace {

constexpr const char* kStartButton = "Start Button";
constexpr double kPauseAroundPlays = 0.5;

// Accepts null, so unset references and a missing holder need no test at the calls.
void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void QuizGameUI::Start() {
  Ref<QuizGameUI> self(this);
  auto route = [self](const Ref<Button>& button) {
    if (!button) return;
    button->onClick.AddListener([self, tapped = button] {
      if (self && tapped) self->OnClick(*tapped);
    });
  };
  for (const Ref<Button>& button : options) route(button);
  for (const Ref<Button>& button : uiButtons) route(button);
  // The menu's music starts with the scene, as its source's play-on-start would.
  if (soundManager)
    if (auto* music = soundManager->GetComponent<AudioSource>(); music && music->clip && !music->isPlaying()) music->Play();
  // A video that cannot be played leaves its question to be answered without it.
  if (questionVideo) questionVideo->errorReceived.AddListener([self](const std::string&) {
      if (self) self->HideMedia();
    });
}

GameObject* QuizGameUI::MediaHolder() const { return questionImg ? questionImg->gameObject().parent() : nullptr; }

void QuizGameUI::HideMedia() { Show(MediaHolder(), false); }

void QuizGameUI::StopVideo() {
  if (questionVideo) questionVideo->Stop();
}

void QuizGameUI::OnClick(Button& button) {
  // A copy keeps the tapped name even if a new question renames the button during this call.
  const std::string name = button.gameObject().name;
  // Before the start the status is not PLAYING, so the start button's own tap skips this branch.
  // Placed after StartGame, the branch could judge that same tap as an answer.
  if (quizManager && quizManager->GameStatus() == GameStatus::PLAYING && !answered) {
    answered = true;
    const bool right = quizManager->Answer(name);
    if (auto* image = button.gameObject().GetComponent<Image>()) image->color = right ? correctCol : wrongCol;
  }
  if (name != kStartButton || !quizManager) return;
  quizManager->StartGame(0);
  Show(mainMenu.get(), false);
  Show(gamePanel.get(), true);
  Show(topHolder.get(), true);
  if (header)
    if (auto* animator = header->GetComponent<Animator>()) animator->Play("header_move_up");
  if (soundManager)
    if (auto* music = soundManager->GetComponent<AudioSource>()) music->Stop();
}

void QuizGameUI::SetQuestion(const Question& shown) {
  question = shown;
  // One sequence of replays at a time: the last question's ends here.
  if (audioRoutine_) StopCoroutine(audioRoutine_);
  // Cleared so that a later question without sound does not leave an old routine's handle to be
  // stopped again.
  audioRoutine_ = 0;
  GameObject* holder = MediaHolder();
  GameObject* image = questionImg ? &questionImg->gameObject() : nullptr;
  GameObject* video = questionVideo ? &questionVideo->gameObject() : nullptr;
  GameObject* audio = questionAudio ? &questionAudio->gameObject() : nullptr;
  switch (question.questionType) {
    case QuestionType::TEXT:
      Show(holder, false);
      break;
    case QuestionType::IMAGE:
      // A picture that did not decode: the question is asked without it.
      Show(holder, !question.questionImage.Empty());
      Show(image, true);
      Show(video, false);
      Show(audio, false);
      if (questionImg) questionImg->sprite = question.questionImage;
      break;
    case QuestionType::AUDIO:
      Show(holder, question.audioClip != nullptr);
      Show(image, false);
      Show(video, false);
      Show(audio, true);
      // Set before the routine starts, since PlayAudio uses it for the pause after each play.
      audioLength = question.audioClip ? static_cast<float>(question.audioClip->length()) : 0;
      if (question.audioClip) audioRoutine_ = StartCoroutine(PlayAudio());
      break;
    case QuestionType::VIDEO:
      Show(holder, question.videoClip != nullptr);
      Show(image, false);
      Show(video, true);
      Show(audio, false);
      if (questionVideo && question.videoClip) {
        questionVideo->Stop();
        questionVideo->clip = question.videoClip;
        questionVideo->Play();
      }
      break;
  }
  if (questionInfoText) questionInfoText->text = question.questionInfo;
  const std::vector<std::string> shuffled = ShuffleList::ShuffleListItems(question.options);
  for (std::size_t i = 0; i < options.size() && i < shuffled.size(); ++i) {
    if (!options[i]) continue;
    GameObject& button = options[i]->gameObject();
    if (auto* caption = button.GetComponentInChildren<Text>()) caption->text = shuffled[i];
    // OnClick passes this name to the manager as the answer, so it must be the option's exact
    // text, the same as the caption.
    button.name = shuffled[i];
    if (auto* face = button.GetComponent<Image>()) face->color = normalCol;
  }
  // Comes last, so taps count again once the buttons carry the new options and the normal colour.
  answered = false;
}

void QuizGameUI::ReduceLife(int remainingLife) {
  // The lives left are also the index of the life just lost: with three images, 2 left turns the
  // third red and 0 left the first. Values outside the list are ignored.
  if (remainingLife < 0 || remainingLife >= static_cast<int>(lifeImageList.size())) return;
  if (const Ref<Image>& life = lifeImageList[static_cast<std::size_t>(remainingLife)]) life->color = Color{1, 0, 0, 1};
}

// Waits 0.5 s before a play and the clip's length plus 0.5 s after it, so a 3 s clip starts every
// 4 s. The waits run on real time, so the game's time scale does not stretch them.
Routine QuizGameUI::PlayAudio() {
  for (;;) {
    co_await WaitForSecondsRealtime{kPauseAroundPlays};
    // Tested after the pause, as the game may have ended or the question changed in the meantime.
    if (!quizManager || quizManager->GameStatus() != GameStatus::PLAYING ||
        question.questionType != QuestionType::AUDIO || !questionAudio)
      co_return;
    questionAudio->Stop();
    questionAudio->loop = false;
    questionAudio->clip = question.audioClip;
    questionAudio->Play();
    co_await WaitForSecondsRealtime{audioLength + kPauseAroundPlays};
  }
}

// Reloads whichever scene is active, so no scene name has to be kept here.
void QuizGameUI::RestryButton() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); }

void QuizGameUI::OnButtonShowLeaderboardQuiz() { PlayGamesController::ShowLeaderboardUIQuiz(); }

}  // namespace vz
