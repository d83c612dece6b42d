#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/log.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// The simulated backend's samples, pulled by the test with no engine running, so the engine
// clock never renders anything behind the test's back.
class MixTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(audio.Open({.simulated = true})); }

  std::vector<float> Pull(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    EXPECT_EQ(audio.Render(out.data(), frames), frames);
    return out;
  }

  static std::shared_ptr<AudioClip> Constant(float left, float right, int frames, int channels = 2, int rate = 48000) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
      samples.push_back(left);
      if (channels == 2) samples.push_back(right);
    }
    return AudioClip::FromSamples("constant", samples, channels, rate);
  }

  // Values k / 64 survive the 16-bit store exactly.
  static std::shared_ptr<AudioClip> Ramp(int frames, int rate = 48000) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<float>(i % 64) / 64.0f);
    return AudioClip::FromSamples("ramp", samples, 1, rate);
  }

  AudioSystem audio;
};

TEST_F(MixTest, TwoVoicesAreSummedFrameByFrame) {
  struct Case {
    float volumeB;
    float overlapLeft, overlapRight, tailLeft, tailRight;
  };
  for (const Case& c : {Case{1.0f, 0.75f, 0.0f, 0.5f, -0.25f}, Case{0.5f, 0.5f, 0.125f, 0.25f, -0.125f}}) {
    SCOPED_TRACE(c.volumeB);
    auto a = Constant(0.25f, 0, 100, 1);           // mono: both sides
    auto b = Constant(0.5f, -0.25f, 200, 2);
    VoiceHandle va = audio.StartVoice(a, false, 1.0f);
    VoiceHandle vb = audio.StartVoice(b, false, c.volumeB);
    ASSERT_TRUE(va.valid() && vb.valid());
    auto out = Pull(300);
    for (int f = 0; f < 300; ++f) {
      float left = f < 100 ? c.overlapLeft : f < 200 ? c.tailLeft : 0.0f;
      float right = f < 100 ? c.overlapRight : f < 200 ? c.tailRight : 0.0f;
      ASSERT_EQ(out[f * 2], left) << "frame " << f;
      ASSERT_EQ(out[f * 2 + 1], right) << "frame " << f;
    }
    EXPECT_FALSE(audio.GetVoiceStatus(va).playing);
    EXPECT_FALSE(audio.GetVoiceStatus(vb).playing);
  }
}

TEST_F(MixTest, SumsBeyondFullScaleAreClipped) {
  audio.StartVoice(Constant(0.75f, -0.75f, 10), false, 1);
  audio.StartVoice(Constant(0.75f, -0.75f, 10), false, 1);
  auto out = Pull(10);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], -1.0f);
}

TEST_F(MixTest, SlowerClipsAreInterpolatedAndMonoGoesToBothSides) {
  // 24 kHz into 48 kHz: every other frame lies halfway between two source frames.
  auto ramp = Ramp(8, 24000);
  audio.StartVoice(ramp, false, 1);
  auto out = Pull(20);
  for (int f = 0; f < 16; ++f) {
    int k = f / 2;
    float a = k / 64.0f, b = (k + 1 < 8 ? k + 1 : k) / 64.0f;
    float expected = f % 2 == 0 ? a : (a + b) / 2;
    EXPECT_FLOAT_EQ(out[f * 2], expected) << "frame " << f;
    EXPECT_EQ(out[f * 2], out[f * 2 + 1]) << "frame " << f;
  }
  for (int f = 16; f < 20; ++f) EXPECT_EQ(out[f * 2], 0.0f);
}

TEST_F(MixTest, FasterClipsSkipFramesAndEndOnTime) {
  // 96 kHz into 48 kHz: every second source frame, and the clip lasts half as many frames.
  auto ramp = Ramp(64, 96000);
  VoiceHandle v = audio.StartVoice(ramp, false, 1);
  auto out = Pull(40);
  for (int f = 0; f < 32; ++f) EXPECT_EQ(out[f * 2], (2 * f) / 64.0f) << "frame " << f;
  for (int f = 32; f < 40; ++f) EXPECT_EQ(out[f * 2], 0.0f);
  EXPECT_FALSE(audio.GetVoiceStatus(v).playing);
}

TEST_F(MixTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
  auto ramp = Ramp(1000);
  VoiceHandle v = audio.StartVoice(ramp, false, 1);
  auto first = Pull(100);
  audio.PauseVoice(v);
  auto paused = Pull(50);
  auto status = audio.GetVoiceStatus(v);
  EXPECT_TRUE(status.paused);
  EXPECT_FALSE(status.playing);
  EXPECT_DOUBLE_EQ(status.time, 100.0 / 48000);

  audio.ResumeVoice(v);
  auto resumed = Pull(100);
  for (int f = 0; f < 100; ++f) {
    ASSERT_EQ(first[f * 2], (f % 64) / 64.0f);
    ASSERT_EQ(resumed[f * 2], ((f + 100) % 64) / 64.0f) << "frame " << f;
  }
  for (float s : paused) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 200.0 / 48000);
}

TEST_F(MixTest, LoopingWrapsAroundAndStopsAtThePassEndOnceSwitchedOff) {
  auto ramp = Ramp(10);
  VoiceHandle v = audio.StartVoice(ramp, true, 1);
  auto looped = Pull(35);
  for (int f = 0; f < 35; ++f) ASSERT_EQ(looped[f * 2], (f % 10) / 64.0f) << "frame " << f;
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 5.0 / 48000);

  audio.SetVoiceLoop(v, false);
  auto tail = Pull(10);
  for (int f = 0; f < 5; ++f) EXPECT_EQ(tail[f * 2], (f + 5) / 64.0f);
  for (int f = 5; f < 10; ++f) EXPECT_EQ(tail[f * 2], 0.0f);
  EXPECT_FALSE(audio.GetVoiceStatus(v).playing);
}

TEST_F(MixTest, LoopingInterpolatesAcrossTheSeam) {
  auto ramp = Ramp(4, 24000);  // 0, 1/64, 2/64, 3/64
  audio.StartVoice(ramp, true, 1);
  auto out = Pull(10);
  EXPECT_FLOAT_EQ(out[7 * 2], (3 / 64.0f + 0.0f) / 2);  // between the last frame and the first
  EXPECT_EQ(out[8 * 2], 0.0f);
  EXPECT_FLOAT_EQ(out[9 * 2], 0.5f / 64.0f);
}

TEST_F(MixTest, RestartingOnTheSameVoiceCutsTheOldPlayOff) {
  auto a = Constant(0.25f, 0.25f, 1000);
  auto b = Constant(0.5f, 0.5f, 1000);
  VoiceHandle first = audio.StartVoice(a, false, 1);
  Pull(10);
  VoiceHandle second = audio.StartVoice(b, false, 1, first);
  auto out = Pull(10);
  EXPECT_EQ(out[0], 0.5f);  // b alone
  EXPECT_FALSE(audio.GetVoiceStatus(first).playing);
  EXPECT_TRUE(audio.GetVoiceStatus(second).playing);
}

TEST_F(MixTest, NothingPlaysWithoutAClip) {
  VoiceHandle playing = audio.StartVoice(Constant(0.5f, 0.5f, 1000), false, 1);
  VoiceHandle none = audio.StartVoice(nullptr, false, 1, playing);
  EXPECT_FALSE(none.valid());
  EXPECT_FALSE(audio.GetVoiceStatus(playing).playing);
  for (float s : Pull(10)) EXPECT_EQ(s, 0.0f);
}

TEST_F(MixTest, TheOldestVoiceIsCutOffWhenAllAreBusy) {
  AudioSystem small;
  ASSERT_TRUE(small.Open({.simulated = true, .voices = 4}));
  auto clip = Constant(0.125f, 0.125f, 1000);
  std::vector<VoiceHandle> voices;
  for (int i = 0; i < 5; ++i) voices.push_back(small.StartVoice(clip, false, 1));
  EXPECT_FALSE(small.GetVoiceStatus(voices[0]).playing);
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(small.GetVoiceStatus(voices[i]).playing) << i;
  std::vector<float> out(2);
  small.Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.5f);  // four voices, not five
}

TEST(AudioSystemTest, FallsBackToSimulatedSoundWhenNoDeviceOpens) {
  Log::Clear();
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  AudioSystem audio;
  bool opened = audio.Open({});
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened);
  EXPECT_TRUE(audio.simulated());
  int lines = 0;
  for (const auto& line : Log::Lines())
    if (line.text.find("No audio device could be opened") != std::string::npos) {
      ++lines;
      EXPECT_NE(line.text.find("sound is simulated"), std::string::npos);
    }
  EXPECT_EQ(lines, 1);

  VoiceHandle v = audio.StartVoice(AudioClip::FromSamples("x", std::vector<float>(100, 0.25f), 1, 48000), false, 1);
  std::vector<float> out(2);
  audio.Render(out.data(), 1);
  EXPECT_EQ(out[0], 0.25f);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
}

TEST(AudioSystemTest, OpensTheDummyDeviceAndPlaysOnIt) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem audio;
  bool opened = audio.Open({.bufferFrames = 256});
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened);
  EXPECT_FALSE(audio.simulated());
  EXPECT_EQ(audio.backendName(), "dummy");
  EXPECT_EQ(audio.bufferFrames(), 256);
  // The device's callback owns the mix here: nothing can be pulled by hand.
  std::vector<float> out(2);
  EXPECT_EQ(audio.Render(out.data(), 1), 0);
  VoiceHandle v = audio.StartVoice(AudioClip::FromSamples("x", std::vector<float>(48000, 0.25f), 1, 48000), true, 1);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  audio.StopVoice(v);
  EXPECT_FALSE(audio.GetVoiceStatus(v).playing);

  // A streamed track starts its decoder thread; closing with it playing ends everything in order.
  test::TempDir dir;
  ASSERT_TRUE(test::WriteSound(dir.path / "long.wav", test::Noise(8000 * 12), 1, 8000));
  VoiceHandle track = audio.StartVoice(AudioClip::Load(dir.path / "long.wav"), false, 1);
  EXPECT_TRUE(audio.GetVoiceStatus(track).playing);
  audio.Close();
  EXPECT_FALSE(audio.GetVoiceStatus(track).playing);
}

TEST(AudioSystemTest, RejectsOptionsOutOfRange) {
  AudioSystem audio;
  for (auto options : {AudioSystem::Options{.simulated = true, .bufferFrames = 0},
                       AudioSystem::Options{.simulated = true, .sampleRate = 100},
                       AudioSystem::Options{.simulated = true, .voices = 0}}) {
    EXPECT_FALSE(audio.Open(options));
    EXPECT_FALSE(audio.isOpen());
  }
}

}  // namespace
}  // namespace vz
