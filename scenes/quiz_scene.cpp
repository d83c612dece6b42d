/*
 * Loads the quiz in the background, then builds its screen from the result. BuildQuizScene queues
 * two jobs that share one LoadedQuiz: Read fills it with categories and music, or with a problem,
 * and BuildScreen turns it into objects. A problem cuts the build short, leaving a message and the
 * way back; otherwise the menu is shown, and the game and end panels are made hidden. The finished
 * widgets are handed to QuizManager and QuizGameUI near the end, and the callbacks made here lead
 * back to those two.
 */
#include "scenes/quiz_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "content/palette.h"
#include "content/quiz_file.h"
#include "games/quiz/quiz_data_scriptable.h"
#include "games/quiz/quiz_game_ui.h"
#include "games/quiz/quiz_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

// Shared by Read, which prepares the questions for this many answers, and by BuildScreen, which
// makes this many buttons; the two must agree.
constexpr int kAnswerButtons = 4;
// Serves both as the manager's time limit and as the number printed on the menu.
constexpr float kGameSeconds = 90;
constexpr float kHeaderHeight = 200;
constexpr Color kCorrect = Color::Bytes(129, 199, 132);
constexpr Color kWrong = Color::Bytes(239, 120, 120);
constexpr Color kNormal = Color::White();
constexpr Color kLife = Color::Bytes(255, 205, 210);
// Deep enough for white captions.
constexpr Color kTeal = Color::Bytes(0, 121, 107);
constexpr Color kDeepOrange = Color::Bytes(191, 54, 12);

// What the loading worker reads: the quiz, its categories ready to play and the menu's music, or
// why the quiz cannot be played.
struct LoadedQuiz {
  std::vector<std::shared_ptr<const QuizDataScriptable>> categories;
  std::shared_ptr<AudioClip> music;
  // Empty means playable; BuildScreen tests it before it touches the categories.
  std::string problem;

  // Runs on the loading worker, so it fills only this struct and makes no scene objects. A quiz
  // without music still counts as playable.
  void Read() {
    std::string error;
    std::optional<QuizFile::Quiz> quiz = QuizFile::Load(error);
    // A quiz that loads but holds nothing gets its own reason here; a failed load keeps the one
    // from QuizFile::Load.
    if (quiz && quiz->categories.empty()) error = "the quiz has no categories";
    if (!quiz || quiz->categories.empty()) {
      problem = error;
      Log::Error("The quiz cannot be played: " + error);
      return;
    }
    for (std::size_t c = 0; c < quiz->categories.size(); ++c)
      categories.push_back(std::make_shared<const QuizDataScriptable>(
          QuizDataScriptable::FromContent(quiz->categories[c], static_cast<int>(c), kAnswerButtons)));
    // Only the first category decides; it is also the one whose questions the menu counts.
    if (categories.front()->questions.empty()) {
      problem = "none of its questions can be asked";
      Log::Error("The quiz cannot be played: " + problem);
      return;
    }
    if (!quiz->music.empty()) {
      music = AudioClip::Deferred(quiz->music.stem().string(), quiz->music);
      // A clip that fails to load is dropped, and the quiz goes on without music.
      if (!music->LoadAudioData()) music = nullptr;
    }
  }
};

// The buttons stand 160 apart and are 136 high, leaving gaps of 24: their tops are at 1010, 1170,
// 1330 and 1490, and the last ends at 1626. The caption starts empty, to be filled for each
// question.
Button& AnswerButton(GameObject& parent, int index) {
  Image& face = ui::Picture(parent, "option" + std::to_string(index),
                            LayoutBox::Rect(90, 1010 + 160.0f * index, 900, 136), kNormal, "Pictures/button_rounded.png");
  Button& button = face.gameObject().AddComponent<Button>();
  button.targetGraphic = &face;
  Text& caption = ui::Label(face.gameObject(), "label", LayoutBox::Fill(24, 8, 24, 8), "", 46, Palette::kInk);
  caption.fontStyle = FontStyle::Bold;
  return button;
}

// White, on the header's accent.
void BackButton(Scene& scene, GameObject& canvas, const Ref<QuizManager>& manager) {
  Button& back = parts::BackButtonWithKey(scene, canvas, [manager] {
    if (manager) manager->Back();
  });
  back.gameObject().GetComponent<Image>()->color = Color::White();
}

// The panel that says the quiz cannot be played, instead of its menu, with the way back.
void Unavailable(GameObject& canvas, const std::string& problem, const Ref<QuizManager>& manager) {
  // This button and the back arrow both run the manager's Back(), the one call this panel needs
  // from it.
  GameObject& card = parts::Card(canvas, "quizUnavailable", LayoutBox::Rect(90, 640, 900, 560)).gameObject();
  ui::Label(card, "title", LayoutBox::Rect(40, 50, 820, 110), "No quiz today", 72, Palette::kAccent).fontStyle =
      FontStyle::Bold;
  ui::Label(card, "message", LayoutBox::Rect(40, 180, 820, 200),
            "The questions could not be loaded (" + problem + ").\nPlease come back later.", 44, Palette::kInk);
  ui::LabelButton(card, "menuButton", LayoutBox::Rect(110, 400, 680, 120), "Back to the soundboard", 46, kTeal,
                  [manager] {
                    if (manager) manager->Back();
                  });
}

// Needs Read to have finished. Panels are made from back to front: the score bar, the question,
// the end panel and last the back button, which so stays within reach on all of them.
void BuildScreen(Scene& scene, const LoadedQuiz& loaded) {
  PlayerPrefsManager& record = parts::PlayerRecord(scene);
  GameObject& canvas = parts::Canvas(scene, Color::White(), "Pictures/background_main_menu.png");

  GameObject& logic = scene.CreateObject("quizManager");
  auto& manager = logic.AddComponent<QuizManager>();
  auto& screen = logic.AddComponent<QuizGameUI>();
  Ref<QuizManager> managerRef = &manager;
  Ref<QuizGameUI> screenRef = &screen;

  // The header slides up out of the way when a game starts.
  GameObject& header = ui::Picture(canvas, "header", LayoutBox::Rect(0, 0, 1080, kHeaderHeight), Palette::kAccent)
                           .gameObject();
  ui::Label(header, "title", LayoutBox::Rect(180, 40, 720, 130), "Quiz Zarn", 84, Color::White()).fontStyle =
      FontStyle::Bold;
  auto& headerMotion = header.AddComponent<Animator>();
  // Moves by the header's own height, 200 units, which takes it just past the top edge.
  headerMotion.AddState({.name = "header_move_up", .duration = 0.4f, .tweens = {Tween::Move("", {0, -kHeaderHeight, 0})}});

  // Must come before the menu, which reads the first category. On this path the manager and the
  // screen keep their fields unset.
  if (!loaded.problem.empty()) {
    Unavailable(canvas, loaded.problem, managerRef);
    BackButton(scene, canvas, managerRef);
    return;
  }

  // The menu, before a game: what the quiz is, the start and the board.
  GameObject& mainMenu = ui::Panel(canvas, "mainMenu", LayoutBox::Rect(0, kHeaderHeight, 1080, 1720));
  ui::Picture(mainMenu, "logo", LayoutBox::Rect(390, 120, 300, 300), Color::White(), "Pictures/logo.png")
      .preserveAspect = true;
  GameObject& about = parts::Card(mainMenu, "about", LayoutBox::Rect(90, 480, 900, 460)).gameObject();
  const std::size_t count = loaded.categories.front()->questions.size();
  // The question count and the seconds follow the data, but the lives and points are plain words:
  // another number of hearts below needs a new text here.
  ui::Label(about, "howTo", LayoutBox::Rect(40, 40, 820, 380),
            std::to_string(count) +
                " questions about the soundboard: texts, pictures, sounds and videos.\n\n"
                "Three lives and " + std::to_string(static_cast<int>(kGameSeconds)) +
                " seconds. 50 points for each right answer.",
            46, Palette::kInk);
  // Gets no callback here; the screen receives the button through uiButtons.
  Button& start = ui::LabelButton(mainMenu, "Start Button", LayoutBox::Rect(240, 1020, 600, 170), "Start", 80,
                                  Palette::kAccent);
  ui::LabelButton(mainMenu, "menuLeaderboardButton", LayoutBox::Rect(290, 1230, 500, 130), "Leaderboard", 52,
                  kDeepOrange, [screenRef] {
                    if (screenRef) screenRef->OnButtonShowLeaderboardQuiz();
                  });

  // Score, timer and lives where the header was.
  GameObject& topHolder =
      ui::Picture(canvas, "topHolder", LayoutBox::Rect(0, 0, 1080, kHeaderHeight), Palette::kAccent).gameObject();
  Text& score = ui::Label(topHolder, "scoreText", LayoutBox::Rect(170, 40, 360, 130), "Score:0", 50, Color::White(),
                          TextAnchor::MiddleLeft);
  score.fontStyle = FontStyle::Bold;
  Text& timer = ui::Label(topHolder, "timerText", LayoutBox::Rect(520, 40, 190, 130), "", 56, Color::White());
  timer.fontStyle = FontStyle::Bold;
  std::vector<Ref<Image>> lives;
  lives.reserve(3);
  // The hearts start at 730, 835 and 940, clear of the timer, which ends at 710; the last one ends
  // at 1030.
  for (int i = 0; i < 3; ++i)
    lives.emplace_back(&ui::Picture(topHolder, "life" + std::to_string(i), LayoutBox::Rect(730 + 105.0f * i, 60, 90, 90),
                                    kLife, "Quiz/heart.png"));
  for (const Ref<Image>& life : lives) life->preserveAspect = true;
  topHolder.SetActive(false);

  // The question: its medium, its text and the answers.
  GameObject& gamePanel = ui::Panel(canvas, "gamePanel", LayoutBox::Rect(0, 0, 1080, 1920));
  GameObject& media = ui::Picture(gamePanel, "media", LayoutBox::Rect(90, 200, 900, 600), Color::Bytes(20, 22, 40, 90),
                                  "Pictures/button_rounded.png")
                          .gameObject();
  // Picture, video and speaker lie over one another in the same frame; the screen gets a reference
  // to each medium so that it can show the one a question needs.
  Image& picture = ui::Picture(media, "questionImg", LayoutBox::Fill(12, 12, 12, 12), Color::White());
  picture.preserveAspect = true;
  Image& videoImage = ui::Picture(media, "questionVideo", LayoutBox::Fill(12, 12, 12, 12), Color::White());
  videoImage.preserveAspect = true;
  auto& video = videoImage.gameObject().AddComponent<VideoPlayer>();
  // Ties the image to the player's picture; without a sprite it would be a plain white box.
  videoImage.sprite = video.Picture();
  // In the middle of the 900 by 600 frame: 300 + 150 = 450 and 150 + 150 = 300.
  Image& speaker = ui::Picture(media, "questionAudio", LayoutBox::Rect(300, 150, 300, 300), Color::White(),
                               "Quiz/speaker.png");
  speaker.preserveAspect = true;
  auto& questionAudio = speaker.gameObject().AddComponent<AudioSource>();
  GameObject& info = parts::Card(gamePanel, "questionCard", LayoutBox::Rect(60, 830, 960, 150)).gameObject();
  Text& questionText = ui::Label(info, "questionInfoText", LayoutBox::Fill(24, 8, 24, 8), "", 50, Palette::kInk);
  questionText.fontStyle = FontStyle::Bold;
  std::vector<Ref<Button>> answers;
  answers.reserve(kAnswerButtons);
  for (int i = 0; i < kAnswerButtons; ++i) answers.emplace_back(&AnswerButton(gamePanel, i));
  gamePanel.SetActive(false);

  // The end of a game.
  GameObject& gameOverPanel = ui::Picture(canvas, "gameOverPanel", LayoutBox::Fill(), Color::Bytes(20, 22, 40, 200))
                                  .gameObject();
  GameObject& card = parts::Card(gameOverPanel, "panel", LayoutBox::Rect(90, 560, 900, 820)).gameObject();
  ui::Label(card, "gameOverTitle", LayoutBox::Rect(40, 50, 820, 120), "Game over", 84, Palette::kAccent).fontStyle =
      FontStyle::Bold;
  Text& gameOverScore = ui::Label(card, "gameOverScore", LayoutBox::Rect(40, 200, 820, 100), "", 64, Palette::kInk);
  ui::LabelButton(card, "retryButton", LayoutBox::Rect(110, 360, 680, 130), "Play again", 52, Palette::kAccent,
                  [screenRef] {
                    if (screenRef) screenRef->RestryButton();
                  });
  ui::LabelButton(card, "leaderboardButton", LayoutBox::Rect(110, 510, 680, 130), "Leaderboard", 52, kDeepOrange,
                  [screenRef] {
                    if (screenRef) screenRef->OnButtonShowLeaderboardQuiz();
                  });
  ui::LabelButton(card, "menuButton", LayoutBox::Rect(110, 660, 680, 130), "Back to the soundboard", 46, kTeal,
                  [managerRef] {
                    if (managerRef) managerRef->Back();
                  });
  gameOverPanel.SetActive(false);

  // The menu's music.
  GameObject& soundManager = scene.CreateObject("soundManager");
  auto& music = soundManager.AddComponent<AudioSource>();
  // Null when the quiz names no music or its clip did not load; the source is made all the same,
  // since the screen is given its object.
  music.clip = loaded.music;
  music.loop = true;
  music.volume = 0.6f;

  // The wiring waits until all the widgets exist. Manager and screen point at each other, so both
  // have to be made before either is complete.
  manager.saveDataManager = &record;
  manager.quizGameUI = &screen;
  manager.quizDataList = loaded.categories;
  manager.timeInSeconds = kGameSeconds;
  manager.gameOverScore = &gameOverScore;
  screen.quizManager = &manager;
  screen.scoreText = &score;
  screen.timerText = &timer;
  screen.lifeImageList = lives;
  screen.gameOverPanel = &gameOverPanel;
  screen.mainMenu = &mainMenu;
  screen.gamePanel = &gamePanel;
  screen.topHolder = &topHolder;
  screen.correctCol = kCorrect;
  screen.wrongCol = kWrong;
  screen.normalCol = kNormal;
  screen.questionImg = &picture;
  screen.questionVideo = &video;
  screen.questionAudio = &questionAudio;
  screen.questionInfoText = &questionText;
  screen.options = answers;
  screen.uiButtons = {Ref<Button>(&start)};
  screen.soundManager = &soundManager;
  screen.header = &header;

  BackButton(scene, canvas, managerRef);
}

}  // namespace

void BuildQuizScene(SceneLoadContext& context) {
  Scene& scene = context.scene();
  // Owned by both jobs together, so the result lives until the later one is done, after this
  // function has returned.
  auto loaded = std::make_shared<LoadedQuiz>();
  // Reading the file, decoding its pictures and clips: off the main thread in a window.
  context.Background([loaded] { loaded->Read(); });
  // Reads what the job above wrote without a lock, so it must not run before that has ended. The
  // scene is held by reference and has to outlive the load.
  context.Step([&scene, loaded] { BuildScreen(scene, *loaded); });
}

}  // namespace vz
