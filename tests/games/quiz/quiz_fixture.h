/*
 * Builds a small quiz scene in a test engine with a simulated audio device, and lets tests start
 * the quiz and answer right or wrong by tapping. The constructor opens the audio, seeds the random
 * numbers and loads the scene, whose objects Build creates first and wires to the manager and the
 * UI at the end. The answering helpers read the manager's current question and then look for the
 * button that bears the option's text, so they work only while that question is on the buttons. A
 * test advances the time between questions itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "games/quiz/quiz_data_scriptable.h"
#include "games/quiz/quiz_game_ui.h"
#include "games/quiz/quiz_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/random.h"
#include "platform/render/canvas.h"
#include "platform/storage/paths.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_player.h"
#include "tests/online/recording_games_service.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz::test {

// A text question "Q<n>?" whose right answer is "right <n>", among three wrong ones.
inline Question TextQuestion(int n) {
  Question q;
  q.questionInfo = "Q" + std::to_string(n) + "?";
  q.correctAns = "right " + std::to_string(n);
  // The right answer comes first, and the number in each option keeps the texts of different
  // questions apart, so a button left over from an earlier question cannot pass for one of the
  // next.
  q.options = {q.correctAns, "wrong a" + std::to_string(n), "wrong b" + std::to_string(n), "wrong c" + std::to_string(n)};
  return q;
}

// Numbering starts at 1: TextQuestions(12) holds Q1 to Q12, and a count of 0 gives an empty quiz.
inline QuizDataScriptable TextQuestions(int count) {
  QuizDataScriptable data;
  for (int n = 1; n <= count; ++n) data.questions.push_back(TextQuestion(n));
  return data;
}

// The quiz scene in small: the main menu with its "Start Button", the header with its animator,
// the top holder (score, timer, three lives), the game panel (media holder with picture and video,
// the sound's object, the question text, four answer buttons) and the end panel; the menu music
// on the sound manager's source. Taps go through the event system; the sound plays on the
// simulated mixer.
class QuizFixture {
 public:
  // The four colours differ from one another, so a test can tell which one was applied; kLife also
  // differs from the red of a lost life.
  static constexpr Color kCorrect{0, 1, 0, 1};
  static constexpr Color kWrong{1, 0.5f, 0, 1};
  static constexpr Color kNormal{1, 1, 1, 1};
  static constexpr Color kLife{0.2f, 0.4f, 1, 1};

  explicit QuizFixture(QuizDataScriptable data = TextQuestions(12), float seconds = 90, std::uint64_t seed = 5) {
    Paths::SetDataDir(dir.path);
    // The device is opened before the scene loads, because the menu music already plays when the
    // constructor is done.
    EXPECT_TRUE(audio->Open({.simulated = true}));
    Random::InitState(seed);
    SceneManager::AddToBuild("Loading Screen", [](SceneLoadContext& c) { c.scene().CreateObject("loading"); });
    // Shared and captured by value, because the scene can be built again after the constructor has
    // returned, as happens when a test retries the quiz.
    auto shared = std::make_shared<const QuizDataScriptable>(std::move(data));
    t.Load([this, shared, seconds](Scene& scene) { Build(scene, shared, seconds); }, "Quiz");
    t.Frame();
  }

  void Tap(GameObject& object) {
    EventSystem::QueueTap(t.engine().input(), object);
    t.Frame();
  }
  void TapStart() { Tap(*startButton); }
  // The answer button showing this text.
  GameObject* Option(const std::string& text) {
    // Buttons are found by object name, since the UI names each button after the option it shows.
    // The result is null when no button has the text, and the helpers below use it unchecked, so
    // they need an option that is on screen.
    for (const Ref<Button>& b : ui->options)
      if (b && b->gameObject().name == text) return &b->gameObject();
    return nullptr;
  }
  // The question is read at the moment of the call: after the pause between questions this answers
  // the new one.
  void AnswerRight() { Tap(*Option(manager->selectedQuetion.correctAns)); }
  void AnswerWrong() {
    // Taps the first option that is not the right answer and stops there, so one call costs one
    // answer.
    for (const std::string& option : manager->selectedQuetion.options)
      if (option != manager->selectedQuetion.correctAns) return Tap(*Option(option));
  }
  Color ColourOf(const std::string& option) { return Option(option)->GetComponent<Image>()->color; }

  // uiSystem is built from t.engine(), so t must be declared before it; the directory comes first
  // and is therefore removed last.
  TempDir dir;
  TestEngine t;
  Installed<UiSystem> uiSystem{t.engine()};
  Installed<AudioSystem> audio;
  RecordingGamesService games;

  // Filled by Build with objects the scene owns, so they hold only as long as that scene does.
  PlayerPrefsManager* record = nullptr;
  QuizManager* manager = nullptr;
  QuizGameUI* ui = nullptr;
  GameObject* startButton = nullptr;
  GameObject* mainMenu = nullptr;
  GameObject* gamePanel = nullptr;
  GameObject* topHolder = nullptr;
  GameObject* gameOverPanel = nullptr;
  GameObject* media = nullptr;
  Animator* header = nullptr;
  AudioSource* music = nullptr;
  Text* gameOverScore = nullptr;
  std::vector<Image*> lives;

 private:
  static GameObject& Boxed(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    GameObject& o = parent.AddChild(name);
    o.layout = LayoutBox::Rect(x, y, w, h);
    return o;
  }
  static Text& Label(GameObject& parent, const std::string& name, float y) {
    return Boxed(parent, name, 0, y, 1080, 80).AddComponent<Text>();
  }

  void Build(Scene& scene, std::shared_ptr<const QuizDataScriptable> data, float seconds) {
    record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
    GameObject& sounds = scene.CreateObject("soundManager");
    music = &sounds.AddComponent<AudioSource>();
    // 48000 samples of one channel at 48000 Hz make one second. As it loops, the music does not
    // run out by itself, so silence after the start tap means the game stopped it.
    music->clip = AudioClip::FromSamples("menu", std::vector<float>(48000, 0.1f), 1, 48000);
    music->loop = true;

    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& headerObject = Boxed(canvas, "header", 0, 0, 1080, 200);
    header = &headerObject.AddComponent<Animator>();
    header->AddState({.name = "header_move_up", .duration = 0.3f, .tweens = {Tween::Move("", {0, -100, 0})}});

    mainMenu = &Boxed(canvas, "mainMenu", 0, 200, 1080, 1700);
    startButton = &Boxed(*mainMenu, "Start Button", 300, 800, 480, 160);
    startButton->AddComponent<Image>();
    // No listener is added here; the button reaches the game through the UI's uiButtons list
    // below.
    Button& start = startButton->AddComponent<Button>();

    topHolder = &Boxed(canvas, "topHolder", 0, 200, 1080, 150);
    Text& score = Label(*topHolder, "scoreText", 0);
    Text& timer = Label(*topHolder, "timerText", 80);
    // The lives stand from left to right at x 700, 800 and 900 and go into the UI's list in that
    // order, so index 2 is the rightmost.
    for (int i = 0; i < 3; ++i) {
      Image& life = Boxed(*topHolder, "life" + std::to_string(i), 700 + 100 * i, 0, 80, 80).AddComponent<Image>();
      life.color = kLife;
      lives.push_back(&life);
    }
    topHolder->SetActive(false);

    gamePanel = &Boxed(canvas, "gamePanel", 0, 350, 1080, 1500);
    media = &Boxed(*gamePanel, "media", 0, 0, 1080, 720);
    Image& picture = Boxed(*media, "questionImg", 0, 0, 1080, 720).AddComponent<Image>();
    GameObject& videoObject = Boxed(*media, "questionVideo", 0, 0, 1080, 720);
    VideoPlayer& video = videoObject.AddComponent<VideoPlayer>();
    // The video is seen through an image on the same object, whose sprite is the player's picture.
    videoObject.AddComponent<Image>().sprite = video.Picture();
    // A child of the panel and not of the media holder, so hiding the holder does not deactivate
    // the sound's object.
    AudioSource& questionAudio = Boxed(*gamePanel, "questionAudio", 0, 0, 200, 200).AddComponent<AudioSource>();
    Text& info = Label(*gamePanel, "questionInfoText", 740);
    std::vector<Ref<Button>> answers;
    // The buttons start at y 840, 990, 1140 and 1290, each 130 high with a gap of 20, so the last
    // ends at 1420 within the panel's 1500. Their names option0 to option3 last only until a
    // question is shown.
    for (int i = 0; i < 4; ++i) {
      GameObject& answer = Boxed(*gamePanel, "option" + std::to_string(i), 40, 840 + 150 * i, 1000, 130);
      answer.AddComponent<Image>();
      Boxed(answer, "caption", 0, 0, 1000, 130).AddComponent<Text>();
      answers.emplace_back(&answer.AddComponent<Button>());
    }
    gamePanel->SetActive(false);

    gameOverPanel = &Boxed(canvas, "gameOverPanel", 0, 0, 1080, 1920);
    gameOverPanel->AddComponent<Image>();
    gameOverScore = &Label(*gameOverPanel, "gameOverScore", 800);
    gameOverPanel->SetActive(false);

    GameObject& logic = scene.CreateObject("quizManager");
    // Manager and UI share one object and point to each other, so both are created before either
    // is wired.
    manager = &logic.AddComponent<QuizManager>();
    ui = &logic.AddComponent<QuizGameUI>();
    manager->saveDataManager = record;
    manager->quizGameUI = ui;
    // One category only. The data is const and shared, so the list the manager shortens as it asks
    // is its own.
    manager->quizDataList = {data};
    manager->timeInSeconds = seconds;
    manager->gameOverScore = gameOverScore;
    ui->quizManager = manager;
    ui->scoreText = &score;
    ui->timerText = &timer;
    for (Image* life : lives) ui->lifeImageList.emplace_back(life);
    ui->gameOverPanel = gameOverPanel;
    ui->mainMenu = mainMenu;
    ui->gamePanel = gamePanel;
    ui->topHolder = topHolder;
    ui->correctCol = kCorrect;
    ui->wrongCol = kWrong;
    ui->normalCol = kNormal;
    ui->questionImg = &picture;
    ui->questionVideo = &video;
    ui->questionAudio = &questionAudio;
    ui->questionInfoText = &info;
    ui->options = answers;
    ui->uiButtons = {Ref<Button>(&start)};
    ui->soundManager = &sounds;
    ui->header = &headerObject;
  }
};

}  // namespace vz::test
