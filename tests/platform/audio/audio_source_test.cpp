/*
 * Drives audio sources by engine time and checks when they play, pause, loop, restart and stop. A
 * source starts a voice in whichever audio system is installed, and its Update passes later
 * changes of volume and loop on to that voice. Position and end are read from the source, while
 * Render pulls single frames to hear what is really mixed. The last tests do without the fixture,
 * to run with no system and with two nested ones.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/log.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Sources in a scene on the manual clock, with the simulated backend playing on engine time.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(audio->Open({.simulated = true})); }

  // Loads a scene with the given number of sources, one object each. The loaded scene takes the
  // place of the one before, so pointers from an earlier call must not be used after another; a
  // count of 0 serves to end the previous scene.
  std::vector<AudioSource*> Sources(int count) {
    std::vector<AudioSource*> sources;
    // A new scene name each time: the build list keeps the first builder of a name.
    engine.Load(
        [&](Scene& scene) {
          for (int i = 0; i < count; ++i)
            sources.push_back(&scene.CreateObject("source" + std::to_string(i)).AddComponent<AudioSource>());
        },
        "Scene" + std::to_string(++scenes));
    return sources;
  }

  // One constant value throughout, so a rendered frame tells which clips are in the mix. Values
  // such as 0.125 survive the 16-bit store exactly and can be compared with EXPECT_EQ.
  static std::shared_ptr<AudioClip> Clip(double seconds, int rate = 48000, float value = 0.125f) {
    return AudioClip::FromSamples("clip", std::vector<float>(static_cast<std::size_t>(seconds * rate), value), 1, rate);
  }

  test::TestEngine engine;
  test::Installed<AudioSystem> audio;
  int scenes = 0;
};

TEST_F(AudioSourceTest, AClipStopsPlayingItsLengthOfEngineTimeAfterItStarted) {
  // The clip lasts two seconds at each of these rates, so the end must not depend on conversion.
  // The steps of 1.0, 0.99 and 0.01 s bring the clock just short of the end and then onto it.
  for (int rate : {48000, 44100, 22050, 8000}) {
    SCOPED_TRACE(rate);
    AudioSource& source = *Sources(1)[0];
    source.clip = Clip(2.0, rate);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    engine.Frame(1.0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.0, 1.0 / rate);
    engine.Frame(0.99);
    EXPECT_TRUE(source.isPlaying());
    engine.Frame(0.01);
    EXPECT_FALSE(source.isPlaying());
    // A play that ran out reports position zero, not the clip's length.
    EXPECT_EQ(source.time(), 0.0);
  }
}

TEST_F(AudioSourceTest, PauseFreezesThePositionAndUnPauseCarriesOn) {
  AudioSource& source = *Sources(1)[0];
  source.clip = Clip(2.0);
  source.Play();
  engine.Frame(0.5);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  engine.Frame(1.0);
  EXPECT_DOUBLE_EQ(source.time(), 0.5);
  EXPECT_TRUE(source.isPaused());

  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
  engine.Frame(0.5);
  EXPECT_DOUBLE_EQ(source.time(), 1.0);
  engine.Frame(0.99);
  EXPECT_TRUE(source.isPlaying());
  engine.Frame(0.01);  // 3 s after the start, 2 s of it played
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnUntilLoopIsSwitchedOff) {
  AudioSource& source = *Sources(1)[0];
  source.clip = Clip(1.0);
  source.loop = true;
  source.Play();
  engine.Frame(2.5);
  EXPECT_TRUE(source.isPlaying());
  // 2.5 s into a clip of 1 s is two passes and a half, and the position is counted within the
  // pass.
  EXPECT_DOUBLE_EQ(source.time(), 0.5);

  source.loop = false;  // reaches the voice at the next Update: this frame's
  engine.Frame(0.25);
  EXPECT_TRUE(source.isPlaying());
  // The pass had 0.5 s left when loop was switched off: 0.25 and 0.24 s stay inside it, and the
  // last 0.01 s ends it.
  engine.Frame(0.24);
  EXPECT_TRUE(source.isPlaying());
  engine.Frame(0.01);  // the end of the pass under way
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAPlayingSourceStartsAgainFromTheStart) {
  AudioSource& source = *Sources(1)[0];
  source.clip = Clip(2.0);
  source.Play();
  engine.Frame(1.5);
  source.Play();
  EXPECT_EQ(source.time(), 0.0);
  engine.Frame(1.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 1.5);
  // 1.5 s and 0.5 s are the two seconds of the second play; the 1.5 s of the first do not count.
  engine.Frame(0.5);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, AnEffectCutsTheLastEffectOffWhileMusicOnItsOwnSourcePlaysOn) {
  auto sources = Sources(2);
  AudioSource& effects = *sources[0];
  AudioSource& music = *sources[1];
  music.clip = Clip(30.0, 44100, 0.25f);
  music.Play();
  effects.clip = Clip(1.0);
  effects.Play();
  engine.Frame(0.5);
  effects.Stop();
  effects.clip = Clip(1.0, 48000, 0.5f);
  effects.Play();
  EXPECT_TRUE(effects.isPlaying());
  EXPECT_EQ(effects.time(), 0.0);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_DOUBLE_EQ(music.time(), 0.5);

  std::vector<float> out(2);
  audio->Render(out.data(), 1);  // the new effect and the music, and nothing of the first effect
  // 0.5 for the new effect and 0.25 for the music. With the first effect still sounding it would
  // be 0.875.
  EXPECT_EQ(out[0], 0.75f);
  engine.Frame(1.0);
  EXPECT_FALSE(effects.isPlaying());
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioSourceTest, ASourceWithoutAPlayableClipPlaysNothing) {
  AudioSource& source = *Sources(1)[0];
  source.Play();
  EXPECT_FALSE(source.isPlaying());

  source.clip = Clip(2.0);
  source.Play();
  source.clip = nullptr;  // a missing key: what played stops, nothing new starts
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  // Filled with ones, so a zero afterwards is silence that Render wrote and not a buffer it left
  // alone.
  std::vector<float> out(2, 1.0f);
  audio->Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.0f);
}

TEST_F(AudioSourceTest, VolumeChangesReachAPlayingVoice) {
  AudioSource& source = *Sources(1)[0];
  source.clip = Clip(2.0, 48000, 0.5f);
  source.Play();
  std::vector<float> out(2);
  audio->Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.5f);
  source.volume = 0.5f;
  // A frame of no length runs Update without moving the clip on.
  engine.Frame(0);  // Update hands the change over
  audio->Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.25f);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingASourceStopsIt) {
  auto sources = Sources(2);
  for (auto* s : sources) {
    s->clip = Clip(2.0);
    s->Play();
  }
  sources[0]->gameObject().SetActive(false);
  // Holds straight after SetActive, with no frame in between. The destroyed source below is given
  // a frame before the mix is checked.
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
  sources[0]->Play();  // nor does it start while inactive
  EXPECT_FALSE(sources[0]->isPlaying());
  Destroy(sources[1]->gameObject());
  engine.Frame(0);
  std::vector<float> out(2, 1.0f);
  audio->Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.0f);
}

TEST_F(AudioSourceTest, AllSourcesStopWithTheirScene) {
  auto sources = Sources(3);
  for (auto* s : sources) {
    s->clip = Clip(2.0);
    s->Play();
  }
  Sources(0);  // loads another scene
  std::vector<float> out(2, 1.0f);
  audio->Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.0f);
}

TEST(AudioSourceWithoutSystemTest, PlaysNothingAndDoesNotFail) {
  test::TestEngine engine;
  AudioSource* source = nullptr;
  engine.Load([&](Scene& scene) { source = &scene.CreateObject("s").AddComponent<AudioSource>(); });
  source->clip = AudioClip::FromSamples("x", std::vector<float>(100, 0.5f), 1, 48000);
  source->Play();
  // The second call is there to show that the warning is not repeated.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0);
  int warnings = 0;
  for (const LogLine& line : Log::Lines()) warnings += line.text == "No audio system is open; sources play nothing";
  EXPECT_EQ(warnings, 1) << "the source says so once";
}

TEST(AudioSourceWithoutSystemTest, PlaysThroughWhicheverSystemIsInstalledWhenItPlays) {
  test::TestEngine engine;
  AudioSource* source = nullptr;
  engine.Load([&](Scene& scene) { source = &scene.CreateObject("s").AddComponent<AudioSource>(); });
  source->clip = AudioClip::FromSamples("x", std::vector<float>(48000, 0.5f), 1, 48000);
  // Both systems are declared before the scopes that install them, so they are destroyed after
  // those scopes have ended.
  AudioSystem outer, inner;
  ASSERT_TRUE(outer.Open({.simulated = true}));
  ASSERT_TRUE(inner.Open({.simulated = true}));
  std::vector<float> out(2);
  Service<AudioSystem>::Scope useOuter(outer);
  {
    Service<AudioSystem>::Scope useInner(inner);
    source->Play();
    inner.Render(out.data(), 1);
    EXPECT_EQ(out[0], 0.5f);
    outer.Render(out.data(), 1);
    EXPECT_EQ(out[0], 0.0f);
    // Stopped while the inner system is still installed, since that is where this voice plays.
    source->Stop();
  }
  source->Play();  // the inner system is gone: the outer one plays again
  outer.Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.5f);
}

}  // namespace
}  // namespace vz
