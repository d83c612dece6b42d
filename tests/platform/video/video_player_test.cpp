/*
 * Plays short fixture clips in a one-object scene and checks picture, sound, time and events
 * together. The fixture's listeners count ends and errors, and the tests move the engine clock by
 * hand, then look at one pixel of the player's target picture to tell which part of the clip is
 * showing. The red and blue clip changes colour at half a second, so its colour also tells the
 * position. One test turns the deterministic mode off and has to wait for its first frame.
 */
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/pixel_picture.h"
#include "platform/video/video_clip.h"
#include "tests/platform/video/video_fixtures.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using test::Argb;
using test::VideoFixture;

// A player in a scene on the manual clock, its sound on the simulated mixer (engine time).
class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(audio->Open({.simulated = true}));
    // The listeners are attached while the scene is being built, before a test can call Play, so a
    // failure or an end reported at once is counted too.
    engine.Load([this](Scene& scene) {
      player = &scene.CreateObject("video").AddComponent<VideoPlayer>();
      player->loopPointReached.AddListener([this] { ++ends; });
      player->errorReceived.AddListener([this](const std::string&) { ++errors; });
    });
  }

  Argb Shown() const {
    // Samples the pixel at half the pixel count. The picture must already hold pixels, since an
    // empty one has no element to index.
    const PixelPicture& picture = *player->targetPicture;
    return Argb(picture.pixels()[picture.pixels().size() / 2]);
  }
  // The width is tested first so that a picture without a frame answers false and Shown never
  // indexes an empty array.
  bool ShowsRed() const { return player->targetPicture->width() > 0 && Shown().Near(255, 0, 0); }
  bool ShowsBlue() const { return player->targetPicture->width() > 0 && Shown().Near(0, 0, 255); }

  test::TestEngine engine;
  test::Installed<AudioSystem> audio;
  VideoPlayer* player = nullptr;
  int ends = 0;
  int errors = 0;
};

TEST_F(VideoPlayerTest, TheFirstFrameShowsAtPlayAndTheRestOnTheSoundsClock) {
  player->clip = VideoClip::FromFile(VideoFixture("red_blue.webm"));
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(ShowsRed()) << "shown in the same frame as Play";
  EXPECT_EQ(player->width(), 64);
  EXPECT_NE(player->firstFrameNanos(), 0);
  ASSERT_TRUE(player->audioOutput) << "a source of its own for the sound";
  EXPECT_TRUE(player->audioOutput->isPlaying());
  ASSERT_TRUE(player->audioOutput->clip);
  EXPECT_EQ(player->audioOutput->clip->name(), "red_blue");
  EXPECT_NEAR(player->audioOutput->clip->length(), 1.0, 0.03);

  // Frames are a tenth of a second apart, so the sixth is due at 0.5 s. At 0.45 s the fifth, still
  // red, is showing, and 0.1 s later, at 0.55 s, the blue half has begun.
  engine.Run(0.45);
  EXPECT_TRUE(ShowsRed());
  EXPECT_NEAR(player->time(), 0.45, 0.02);
  engine.Run(0.1);
  EXPECT_TRUE(ShowsBlue()) << "the sixth frame is due at 0.5 s";
  // This brings the total to 0.45 + 0.1 + 0.5 = 1.05 s, just past the one-second clip. The further
  // second below shows that the end is not reported again.
  engine.Run(0.5);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->isPlaying()) << "not looping: it stops at the end";
  EXPECT_TRUE(ShowsBlue()) << "and keeps its last frame";
  engine.Run(1.0);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, LoopingStartsEachPassAtTheFirstFrameWithItsSound) {
  player->clip = VideoClip::FromFile(VideoFixture("red_blue.webm"));
  player->isLooping = true;
  player->Play();
  double passStart = 0;
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    engine.Run(0.7);
    EXPECT_TRUE(ShowsBlue());
    // About 0.3 s of the pass is left. Stepping frame by frame stops on the very frame that
    // reports the end, so the checks below see the new pass at its start. The limit of 60 frames
    // turns a loop that never ends into a failure instead of a hang.
    int frames = 0;
    while (ends < pass && frames++ < 60) engine.Frame();
    ASSERT_EQ(ends, pass);
    double now = engine.clock().Now();
    // One and a half frames at 60 a second is 0.025 s, room for the end to fall between two
    // frames. Each pass is measured from the previous end, so a drift cannot hide in an average.
    EXPECT_NEAR(now - passStart, 1.0, 1.5 / 60) << "a pass lasts the clip's second";
    passStart = now;
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(ShowsRed()) << "the next pass has begun";
    EXPECT_LT(player->time(), 0.02);
    EXPECT_TRUE(player->audioOutput->isPlaying());
  }
  player->isLooping = false;
  engine.Run(1.1);
  EXPECT_FALSE(player->isPlaying()) << "looping switched off: this pass is the last";
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndTheClockAndStopGoesBackToTheStart) {
  player->clip = VideoClip::FromFile(VideoFixture("red_blue.webm"));
  player->Play();
  engine.Run(0.3);
  player->Pause();
  EXPECT_TRUE(player->isPaused());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->audioOutput->isPlaying());
  // An unchanged revision proves that no new frame was published, which the colour alone could
  // not, as neighbouring frames look the same.
  const std::uint64_t revision = player->targetPicture->revision();
  engine.Run(2.0);
  EXPECT_EQ(player->targetPicture->revision(), revision) << "no frame while paused";
  EXPECT_NEAR(player->time(), 0.3, 0.02);
  player->Play();
  EXPECT_TRUE(player->audioOutput->isPlaying());
  engine.Run(0.3);
  EXPECT_TRUE(ShowsBlue()) << "0.6 s in: the pause did not count";
  EXPECT_EQ(ends, 0);

  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->audioOutput->isPlaying());
  player->Play();
  EXPECT_TRUE(ShowsRed()) << "after a stop, from the first frame";
  EXPECT_LT(player->time(), 0.02);
}

TEST_F(VideoPlayerTest, ASilentVideoPlaysOnTheRealClock) {
  player->clip = VideoClip::FromFile(VideoFixture("silent_green.webm"));
  player->Play();
  EXPECT_TRUE(Shown().Near(0, 128, 0, 40));
  EXPECT_FALSE(player->audioOutput) << "no sound, no source";
  engine.Run(0.3);
  EXPECT_NEAR(player->time(), 0.3, 0.02);
  // The first 0.3 s must not end the clip and the second must, so this fixture is shorter than 0.6
  // s.
  engine.Run(0.3);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, AVideoThatCannotBePlayedSaysSoOnceAndStops) {
  test::TempDir dir;
  std::ofstream(dir.path / "broken.webm") << "no video at all";
  for (const auto& path : {dir.path / "broken.webm", dir.path / "missing.webm"}) {
    SCOPED_TRACE(path.filename().string());
    // Both paths share one player, so the log and the error count are reset to let each failure be
    // counted by itself.
    Log::Clear();
    errors = 0;
    player->clip = VideoClip::FromFile(path);
    player->Play();
    engine.Run(0.1);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(player->isPlaying());
    auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // For broken.webm the line must begin "Video could not be played: broken (", and the reason
    // after the bracket is left open.
    EXPECT_EQ(lines[0].text.rfind("Video could not be played: " + path.stem().string() + " (", 0), 0u) << lines[0].text;
  }
  player->clip = VideoClip::FromFile(VideoFixture("red_blue.webm"));
  player->Play();
  EXPECT_TRUE(ShowsRed()) << "a good clip after a broken one plays";
}

TEST_F(VideoPlayerTest, DeactivatingThePlayerStopsPicturesAndSound) {
  player->clip = VideoClip::FromFile(VideoFixture("red_blue.webm"));
  player->Play();
  engine.Run(0.2);
  player->gameObject().SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->audioOutput->isPlaying());
}

// In a window the decoding runs on its own thread; the frames still arrive in the holder, and the
// player can be destroyed while that thread is busy.
TEST_F(VideoPlayerTest, OnItsOwnThreadTheFramesArriveToo) {
  engine.engine().SetDeterministic(false);
  player->clip = VideoClip::FromFile(VideoFixture("red_blue.webm"));
  player->isLooping = true;
  player->Play();
  // Frames of no time: the clock stays at the start, so only the first frame is due.
  for (long i = 0; i < 20'000'000 && player->targetPicture->revision() == 0; ++i) {
    // A step of zero keeps the second frame from falling due while the decoding thread catches up.
    // The yield gives that thread a chance to run, and the loop's limit keeps a lost frame from
    // blocking the test for good.
    engine.Frame(0);
    std::this_thread::yield();
  }
  EXPECT_TRUE(ShowsRed());
  engine.Run(0.0);
  // The clip is set to loop, so the player is still playing when it is destroyed. The frame after
  // it lets the engine run on without the object.
  Destroy(player->gameObject());
  engine.Frame();
}

}  // namespace
}  // namespace vz
