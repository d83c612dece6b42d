/*
 * Checks what the player sees and hears of a quiz question: shuffled answers, button colours,
 * picture, video and sound, and the two buttons of the end panel. Most tests start a game by
 * tapping and then either answer the drawn question or put one of their own on screen with
 * SetQuestion. Where such a question is also to be answered, the manager's selectedQuetion is
 * replaced too, because the fixture's answers and the score go by that one. Time passes only
 * through frames the test runs, which makes the moments of sound and of the next question
 * checkable.
 */
#include "games/quiz/quiz_game_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/pixel_picture.h"
#include "tests/games/quiz/quiz_fixture.h"

namespace vz {
namespace {

using test::QuizFixture;
using test::TextQuestion;

const std::filesystem::path kAssets = std::filesystem::path(VZ_SOURCE_DIR) / "assets";

TEST(QuizGameUI, TheOptionsAreShuffledIntoTheButtonsWhichTakeTheirNames) {
  QuizFixture f;
  f.TapStart();
  for (int question = 0; question < 5; ++question) {
    // A reference to the manager's current question, so it is used only before the wait that
    // brings the next one.
    const Question& q = f.manager->selectedQuetion;
    std::vector<std::string> shown;
    for (const Ref<Button>& b : f.ui->options) {
      EXPECT_EQ(b->gameObject().GetComponentInChildren<Text>()->text, b->gameObject().name);
      // From the second round on this also shows that the colour given to the last answered button
      // has been taken back.
      EXPECT_EQ(b->gameObject().GetComponent<Image>()->color, QuizFixture::kNormal);
      shown.push_back(b->gameObject().name);
    }
    // The order is random, so only the set of options is compared, each used exactly once.
    EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), q.options.begin(), q.options.end()));
    EXPECT_EQ(f.ui->questionInfoText->text, q.questionInfo);
    f.AnswerRight();
    f.t.Run(0.45);
  }
}

TEST(QuizGameUI, OnlyTheFirstTapOfAQuestionCountsAndColoursItsButton) {
  QuizFixture f;
  f.TapStart();
  // A copy this time, because it is compared with the question that follows.
  const Question q = f.manager->selectedQuetion;
  // Takes options[1] unless that is the right answer, and options[2] then.
  const std::string wrong = q.options[1] == q.correctAns ? q.options[2] : q.options[1];
  f.Tap(*f.Option(wrong));
  EXPECT_EQ(f.ColourOf(wrong), QuizFixture::kWrong);
  EXPECT_EQ(f.manager->lifesRemaining, 2);
  // Both taps fall into the pause before the next question: the right one must not score and the
  // wrong one must not cost a second life.
  f.Tap(*f.Option(q.correctAns));
  f.Tap(*f.Option(wrong));
  EXPECT_EQ(f.ColourOf(q.correctAns), QuizFixture::kNormal) << "a second tap changes nothing";
  EXPECT_EQ(f.manager->gameScore, 0);
  EXPECT_EQ(f.manager->lifesRemaining, 2);
  f.t.Run(0.45);
  ASSERT_NE(f.manager->selectedQuetion.questionInfo, q.questionInfo);
  f.AnswerRight();
  EXPECT_EQ(f.ColourOf(f.manager->selectedQuetion.correctAns), QuizFixture::kCorrect);
  EXPECT_EQ(f.manager->gameScore, 50);
}

TEST(QuizGameUI, AnswersBeforeTheStartAreIgnored) {
  QuizFixture f;
  f.gamePanel->SetActive(true);  // even were the buttons showing
  // Tapped by index, because no question has been set and the button does not yet bear the text of
  // an option.
  f.Tap(f.ui->options[0]->gameObject());
  EXPECT_EQ(f.manager->GameStatus(), GameStatus::NEXT);
  EXPECT_TRUE(f.games.requests.empty());
  EXPECT_EQ(f.ui->options[0]->gameObject().GetComponent<Image>()->color, Color::White());
}

// The clip plays half a second after its question shows, then again after its length and a second
// of silence, on real time: a slowed game does not stretch the silence.
TEST(QuizGameUI, ASoundQuestionReplaysItsClipWithASecondOfSilenceUntilAnotherQuestionComes) {
  Question sound = TextQuestion(1);
  sound.questionType = QuestionType::AUDIO;
  sound.audioClip = AudioClip::FromSamples("tone", std::vector<float>(48000, 0.2f), 1, 48000);  // 1 s
  QuizFixture f;
  // Half speed tells real time from game time: a one-second silence counted in game time would
  // last two seconds and put the starts 3 s apart instead of 2.
  Time::SetTimeScale(0.5f);
  f.TapStart();
  f.manager->selectedQuetion = sound;  // the question drawn is the sound's
  f.ui->SetQuestion(sound);
  const double shownAt = f.t.clock().Now();
  AudioSource& audio = *f.ui->questionAudio;
  EXPECT_TRUE(f.media->activeSelf());
  EXPECT_TRUE(audio.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(f.ui->audioLength, 1.0f);
  std::vector<double> starts;
  // A start is a frame in which the source plays after one in which it did not. Six seconds of
  // frames have room for starts near 0.5, 2.5 and 4.5 s.
  bool was = false;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    f.t.Frame();
    if (audio.isPlaying() && !was) starts.push_back(f.t.clock().Now());
    was = audio.isPlaying();
  }
  ASSERT_GE(starts.size(), 3u);
  // The tolerances are a frame and a half here and two and a half between starts, since a start is
  // only noticed at the end of a frame.
  EXPECT_NEAR(starts[0] - shownAt, 0.5, 1.5 / 60);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 2.0, 2.5 / 60) << i;
  f.AnswerRight();
  f.t.Run(1.0);  // the next question (a text) comes 0.4 s of game time later: 0.8 s at half speed
  ASSERT_EQ(f.manager->selectedQuetion.questionType, QuestionType::TEXT);
  int playsAfter = 0;
  // Begins with the present state, so a clip still sounding is not counted as a new play.
  was = audio.isPlaying();
  for (int frame = 0; frame < 60 * 4; ++frame) {
    f.t.Frame();
    if (audio.isPlaying() && !was) ++playsAfter;
    was = audio.isPlaying();
  }
  EXPECT_EQ(playsAfter, 0) << "no new play once another question shows";
  // The time scale outlives the fixture, so it is put back for the tests that run after this one.
  Time::SetTimeScale(1);
}

TEST(QuizGameUI, TheEndOfTheGameStopsTheSoundUnderWay) {
  QuizDataScriptable data;
  Question sound = TextQuestion(1);
  sound.questionType = QuestionType::AUDIO;
  // Five seconds of sound in a game of two: the clip starts at about 0.5 s and would last until
  // 5.5 s, so at 2.1 s only the end of the game can have silenced it.
  sound.audioClip = AudioClip::FromSamples("long", std::vector<float>(48000 * 5, 0.2f), 1, 48000);
  data.questions = {sound};
  QuizFixture f(std::move(data), 2);
  f.TapStart();
  f.t.Run(1.0);
  EXPECT_TRUE(f.ui->questionAudio->isPlaying());
  f.t.Run(1.1);
  EXPECT_EQ(f.manager->GameStatus(), GameStatus::NEXT);
  EXPECT_FALSE(f.ui->questionAudio->isPlaying());
  // Runs to about 8.1 s, past 6.5 s, when a replay would have been due after the clip and its
  // second of silence.
  f.t.Run(6);
  EXPECT_FALSE(f.ui->questionAudio->isPlaying()) << "and none starts after it";
}

TEST(QuizGameUI, EachMediumShowsInItsObjectAndAMissingOneLeavesTheQuestionWithout) {
  Question picture = TextQuestion(1);
  picture.questionType = QuestionType::IMAGE;
  picture.questionImage = Sprite::FromPixels(std::make_shared<PixelPicture>(), "picture");
  Question noPicture = TextQuestion(2);
  // Its sprite stays empty, as it does for a picture that could not be decoded.
  noPicture.questionType = QuestionType::IMAGE;
  Question video = TextQuestion(3);
  video.questionType = QuestionType::VIDEO;
  video.videoClip = VideoClip::FromFile(kAssets / "Quiz" / "Videos" / "epic_logo.webm");
  Question text = TextQuestion(4);
  // The three flags are the expected active states of the media holder, the picture and the video.
  // With the holder hidden the other two are not checked.
  struct Case {
    const char* name;
    Question question;
    bool media, image, video;
  };
  const Case cases[] = {
      {"picture", picture, true, true, false},
      {"picture that did not decode", noPicture, false, true, false},
      {"video", video, true, false, true},
      {"text", text, false, true, false},
  };
  // One fixture serves all cases, so each also has to clear away the medium of the one before. The
  // text comes right after the video, which lets the last check see that video stopped.
  QuizFixture f;
  f.TapStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.ui->SetQuestion(c.question);
    EXPECT_EQ(f.media->activeSelf(), c.media);
    if (!c.media) continue;
    EXPECT_EQ(f.ui->questionImg->gameObject().activeSelf(), c.image);
    EXPECT_EQ(f.ui->questionVideo->gameObject().activeSelf(), c.video);
    EXPECT_FALSE(f.ui->questionAudio->gameObject().activeSelf());
    if (c.image) {
      EXPECT_EQ(f.ui->questionImg->sprite, c.question.questionImage);
    }
    if (c.video) {
      EXPECT_TRUE(f.ui->questionVideo->isPlaying());
      EXPECT_EQ(f.ui->questionVideo->width(), 540) << "its first frame is in the holder";
    }
  }
  EXPECT_FALSE(f.ui->questionVideo->isPlaying()) << "hidden with the holder, the video stops";
}

TEST(QuizGameUI, AVideoThatCannotBePlayedLeavesItsQuestionWithoutItAndOneLine) {
  QuizFixture f;
  std::ofstream(f.dir.path / "broken.webm") << "not a video";
  Question video = TextQuestion(1);
  video.questionType = QuestionType::VIDEO;
  video.videoClip = VideoClip::FromFile(f.dir.path / "broken.webm");
  f.TapStart();
  // Cleared once the game is running, so that the single line counted below comes from showing
  // this video.
  Log::Clear();
  f.manager->selectedQuetion = video;  // the question drawn is the video's
  f.ui->SetQuestion(video);
  f.t.Frame();
  EXPECT_FALSE(f.media->activeSelf());
  EXPECT_EQ(f.ui->questionInfoText->text, "Q1?") << "the question is still asked";
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].text.find("Video could not be played: broken"), std::string::npos);
  f.Tap(*f.Option("right 1"));
  EXPECT_EQ(f.manager->gameScore, 50);
}

TEST(QuizGameUI, RetryReloadsTheQuizAndTheLeaderboardButtonAsksForItsBoard) {
  QuizFixture f;
  f.TapStart();
  f.AnswerRight();
  Log::Clear();
  f.ui->OnButtonShowLeaderboardQuiz();
  EXPECT_TRUE(Log::Contains("Leaderboard screen requested: leaderboard_slappers_quiz_records"));
  // Taken before the retry: the Ref turns empty when its manager is destroyed, while f.manager is
  // set again when the scene is rebuilt.
  Ref<QuizManager> old(f.manager);
  f.ui->RestryButton();
  f.t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Quiz");
  EXPECT_FALSE(old) << "the game's scene has ended";
  auto* manager = FindObjectOfType<QuizManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GameStatus(), GameStatus::NEXT) << "a new scene, back on its menu";
}

}  // namespace
}  // namespace vz
