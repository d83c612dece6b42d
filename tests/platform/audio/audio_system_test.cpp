/*
 * Exercises the mixer from voices to output, first on the simulated backend and then on SDL's
 * dummy and disk drivers. StartVoice hands out a handle that stays usable for questions after its
 * voice has ended. In simulation a test pulls frames itself with Render, which makes exact
 * comparisons possible; on a device the callback thread pulls them, so tests wait for a state or
 * read the file that was written. SDL picks its driver from environment variables, which must be
 * set before Open and cleared again so that later tests are not affected.
 */
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/limiter.h"
#include "platform/audio/mixer.h"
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
    // Prefilled with 99, far outside the range of sound, so a frame that Render skipped cannot
    // pass for silence.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    EXPECT_EQ(audio.Render(out.data(), frames), frames);
    return out;
  }

  // With one channel the right value is ignored, and the mixer plays the left one on both sides.
  static std::shared_ptr<AudioClip> Constant(float left, float right, int frames, int channels = 2, int rate = 48000) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
      samples.push_back(left);
      if (channels == 2) samples.push_back(right);
    }
    return AudioClip::FromSamples("constant", samples, channels, rate);
  }

  // Values k / 128 survive the 16-bit store exactly, and stay below the limiter.
  static std::shared_ptr<AudioClip> Ramp(int frames, int rate = 48000) {
    std::vector<float> samples;
    // Runs from 0 to 63 / 128, about 0.49, and starts over every 64 frames, so a neighbouring
    // frame is always a different value and a slip by one is noticed.
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<float>(i % 64) / 128.0f);
    return AudioClip::FromSamples("ramp", samples, 1, rate);
  }

  AudioSystem audio;
};

TEST_F(MixTest, TwoVoicesAreSummedFrameByFrame) {
  struct Case {
    float volumeB;
    float overlapLeft, overlapRight, tailLeft, tailRight;
  };
  // At full volume the overlap is 0.25 + 0.5 = 0.75 on the left and 0.25 - 0.25 = 0 on the right.
  // With the second voice at half it is 0.25 + 0.25 = 0.5 and 0.25 - 0.125 = 0.125. The tails are
  // the second voice alone.
  for (const Case& c : {Case{1.0f, 0.75f, 0.0f, 0.5f, -0.25f}, Case{0.5f, 0.5f, 0.125f, 0.25f, -0.125f}}) {
    SCOPED_TRACE(c.volumeB);
    auto a = Constant(0.25f, 0, 100, 1);           // mono: both sides
    auto b = Constant(0.5f, -0.25f, 200, 2);
    VoiceHandle va = audio.StartVoice(a, false, 1.0f);
    VoiceHandle vb = audio.StartVoice(b, false, c.volumeB);
    ASSERT_TRUE(va.valid() && vb.valid());
    // 100 frames of both voices, 100 of the longer one and 100 of silence after it.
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

// The largest jump between two neighbouring frames of one side: a click shows as a jump.
float LargestStep(const std::vector<float>& out) {
  float largest = 0;
  // Samples are interleaved, so going back two compares the same side; starting at 2 and stepping
  // by two looks at the left side only. Fewer than two frames give 0. A jump between two separate
  // pulls is not seen here.
  for (std::size_t i = 2; i < out.size(); i += 2) largest = std::max(largest, std::fabs(out[i] - out[i - 2]));
  return largest;
}

TEST_F(MixTest, MasterAndGroupVolumesReachWhatPlaysAsShortRampsAndNewPlaysStartWhereTheyStand) {
  // Both clips loop, so they last through all the steps. The effect is in group 0 and the music in
  // group 1, and together they give 0.25 + 0.125 = 0.375.
  auto effect = Constant(0.25f, 0.25f, 48000);
  auto music = Constant(0.125f, 0.125f, 48000);
  VoiceHandle e = audio.StartVoice(effect, true, 1.0f, {}, 0);
  VoiceHandle m = audio.StartVoice(music, true, 1.0f, {}, 1);
  ASSERT_TRUE(e.valid() && m.valid());
  EXPECT_EQ(Pull(1)[0], 0.375f);

  const int ramp = static_cast<int>(Mixer::kRampSeconds * 48000);  // frames from silence to full
  // The settled value is master * (0.25 * effects + 0.125 * musics). Halving the master gives 0.5
  // * 0.375 = 0.1875, and taking the effects away as well leaves 0.5 * 0.125 = 0.0625.
  const struct {
    const char* what;
    float master, effects, musics, settled;
  } steps[] = {
      {"master halved", 0.5f, 1, 1, 0.1875f},
      {"effects off", 0.5f, 0, 1, 0.0625f},
      {"music up again with the master", 1, 0, 1, 0.125f},
      {"muted", 0, 0, 1, 0.0f},
      {"all back", 1, 1, 1, 0.375f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    audio.SetMasterVolume(step.master);
    audio.SetGroupVolume(0, step.effects);
    audio.SetGroupVolume(1, step.musics);
    // Twice the ramp: the first half holds the change and the second must already be steady.
    const auto out = Pull(2 * ramp);
    EXPECT_NE(out[0], step.settled) << "not at once";
    // The largest change in the table is 0.375, spread over the frames of the ramp. The small
    // addition allows for float rounding.
    EXPECT_LE(LargestStep(out), 0.375f / ramp + 1e-6f) << "a ramp, never a jump";
    EXPECT_FLOAT_EQ(out[out.size() - 2], step.settled) << "there within the ramp";
    // The left sample of frame ramp + 1, right behind the ramp, where the line above looks at the
    // very last frame.
    EXPECT_FLOAT_EQ(out[ramp * 2 + 2], step.settled);
  }

  audio.SetGroupVolume(0, 0.5f);
  // Lets the group's ramp finish first, so that the next pull measures the new voice and not a
  // volume still on its way.
  Pull(2 * ramp);
  VoiceHandle second = audio.StartVoice(effect, false, 1.0f, {}, 0);
  ASSERT_TRUE(second.valid());
  // The looping effect at half volume, the music, and the new effect at half volume: three times
  // 0.125.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.125f + 0.125f + 0.125f) << "a new play starts at its group's volume";
  EXPECT_FLOAT_EQ(audio.groupVolume(0), 0.5f);

  audio.SetMasterVolume(0.25f);
  audio.Close();
  ASSERT_TRUE(audio.Open({.simulated = true}));
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f) << "kept across a reopening";
  audio.StartVoice(effect, false, 1.0f, {}, 0);
  // Clip 0.25, group 0.5 and master 0.25 multiplied. The group's volume outlives the reopening
  // too, while the voices from before do not: they would add to this.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f * 0.5f * 0.25f);
}

TEST_F(MixTest, AFadeOutEndsAPlayWithinARampAndAPausedOneAtOnce) {
  auto tone = Constant(0.25f, 0.25f, 48000);
  VoiceHandle playing = audio.StartVoice(tone, true, 1.0f);
  VoiceHandle paused = audio.StartVoice(tone, true, 1.0f);
  Pull(10);
  audio.PauseVoice(paused);
  audio.FadeOutVoice(playing);
  audio.FadeOutVoice(paused);
  const int ramp = static_cast<int>(Mixer::kRampSeconds * 48000);
  const auto out = Pull(2 * ramp);
  // The paused voice adds nothing, so the output starts near 0.25 and falls from there. Had fading
  // out set it going again, the first frame would be near 0.5.
  EXPECT_GT(out[0], 0.2f);
  EXPECT_LE(LargestStep(out), 0.25f / ramp + 1e-6f);
  EXPECT_EQ(out[ramp * 2 + 2], 0.0f);
  EXPECT_FALSE(audio.GetVoiceStatus(playing).playing);
  EXPECT_FALSE(audio.GetVoiceStatus(paused).playing);
  EXPECT_FALSE(audio.GetVoiceStatus(paused).paused);
}

TEST_F(MixTest, OverlappingSoundsNeverReachFullScaleAndQuietOnesPassUntouched) {
  struct Case {
    const char* name;
    float a, b;
    bool limited;
  };
  // -1 dBFS is about 0.891. The first pair adds up to 0.875 and must pass unchanged; the second
  // makes 0.90625 and is already limited. The third reaches 1.9375, and the last shows that a
  // single voice is limited as well.
  for (const Case& c : {Case{"below -1 dBFS", 0.375f, 0.5f, false}, Case{"just over", 0.5f, 0.40625f, true},
                        Case{"nearly twice full scale", 0.96875f, 0.96875f, true},
                        Case{"one voice nearly at full scale", 0.96875f, 0, true}}) {
    SCOPED_TRACE(c.name);
    AudioSystem fresh;  // a limiter that has heard nothing yet
    ASSERT_TRUE(fresh.Open({.simulated = true}));
    // The right side is the left one negated, so a limiter that used a separate gain for each side
    // would break the mirror checked below.
    fresh.StartVoice(Constant(c.a, -c.a, 480), false, 1);
    fresh.StartVoice(Constant(c.b, -c.b, 480), false, 1);
    std::vector<float> out(480 * 2);
    fresh.Render(out.data(), 480);
    const float sum = c.a + c.b;
    for (int f = 0; f < 480; ++f) {
      if (!c.limited) {
        ASSERT_EQ(out[f * 2], sum) << "frame " << f;
      } else {
        ASSERT_LT(out[f * 2], 1.0f) << "frame " << f;
        ASSERT_LE(out[f * 2], Limiter::kCeiling) << "frame " << f;
        // Together with the checks above this keeps every frame between threshold and ceiling, the
        // very first one included: the limiter may not let an onset through before it reacts.
        ASSERT_GT(out[f * 2], Limiter::kThreshold) << "frame " << f;  // bent, not crushed
      }
      ASSERT_EQ(out[f * 2 + 1], -out[f * 2]) << "one gain for both sides, frame " << f;
    }
  }
}

// A tone made at one rate and played at another: it must come out as the same tone at the
// mixer's rate (not an interpolated approximation of it), last as long, and a tone above the
// mixer's Nyquist frequency must not fold back into what is heard.
TEST(AudioConversionTest, ClipsAtAnotherRateAreConvertedOnceAndEndOnTime) {
  struct Case {
    int from, to;
    double hz;
    bool heard;  // false: above the output's Nyquist frequency, so it must be filtered out
  };
  // The last case has no place in the output: 48000 Hz carries up to 24000 Hz, and an unfiltered
  // tone of 30000 Hz would be heard at 48000 - 30000 = 18000 Hz.
  const Case cases[] = {{24000, 48000, 3000, true},  {44100, 48000, 15000, true}, {96000, 48000, 10000, true},
                        {48000, 44100, 12000, true}, {96000, 48000, 30000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " Hz to " + std::to_string(c.to) + " Hz, a " + std::to_string(c.hz) + " Hz tone");
    constexpr double kSeconds = 0.25, kAmplitude = 0.5;
    std::vector<float> tone(static_cast<std::size_t>(kSeconds * c.from));
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<float>(kAmplitude * std::sin(2 * M_PI * c.hz * static_cast<double>(i) / c.from));
    AudioSystem audio;
    ASSERT_TRUE(audio.Open({.simulated = true, .sampleRate = c.to}));
    VoiceHandle v = audio.StartVoice(AudioClip::FromSamples("tone", tone, 1, c.from), false, 1);
    const int frames = static_cast<int>(kSeconds * c.to);
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    // Stops eight frames short of the nominal length, 11992 of 12000 at 48 kHz, where the voice
    // must still play. The last eight and the 16 of the tail leave a converted clip that little
    // room to end late.
    audio.Render(out.data(), frames - 8);
    EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
    audio.Render(out.data() + (frames - 8) * 2, 8);
    std::vector<float> tail(16 * 2);
    audio.Render(tail.data(), 16);
    EXPECT_FALSE(audio.GetVoiceStatus(v).playing) << "within a few frames of its length";

    // Away from the edges, where the filter rings up and down: the error against the ideal tone.
    double error = 0, level = 0;
    int counted = 0;
    // The middle three quarters, frames 1500 to 10499 of 12000.
    for (int f = frames / 8; f < frames * 7 / 8; ++f, ++counted) {
      // Computed at the output's rate with the phase starting at frame 0, so a delay brought in by
      // the conversion counts as error, not just a wrong level.
      const double ideal = c.heard ? kAmplitude * std::sin(2 * M_PI * c.hz * f / c.to) : 0;
      error += (out[f * 2] - ideal) * (out[f * 2] - ideal);
      level += out[f * 2] * out[f * 2];
      ASSERT_EQ(out[f * 2], out[f * 2 + 1]) << "mono on both sides, frame " << f;
    }
    // Mean squared error relative to the power of the tone, amplitude squared over two, here
    // 0.125. -70 dB means an error power below 1.25e-8. The filtered case uses the same reference,
    // so there it bounds what is left of the tone.
    const double errorDb = 10 * std::log10(error / counted / (kAmplitude * kAmplitude / 2));
    EXPECT_LT(errorDb, -70) << "level " << std::sqrt(level / counted);
  }
}

TEST(AudioConversionTest, AConvertedLoopRepeatsTheSamePassFrameForFrame) {
  std::vector<float> tone(4410);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(0.4 * std::sin(i * 0.05));
  auto clip = AudioClip::FromSamples("loop", tone, 1, 44100);
  AudioSystem audio;
  ASSERT_TRUE(audio.Open({.simulated = true, .sampleRate = 48000}));
  // A clip made from samples is kept whole, so its start at the mixer's rate is one full pass.
  // 4410 frames at 44100 Hz are 0.1 s, or 4800 frames at 48000 Hz, give or take what the converter
  // does at the edges.
  const int pass = static_cast<int>(clip->StartAt(48000)->frames());
  EXPECT_NEAR(pass, 4800, 2);
  audio.StartVoice(clip, true, 1);
  std::vector<float> out(static_cast<std::size_t>(pass) * 3 * 2);
  audio.Render(out.data(), pass * 3);
  for (int f = 0; f < pass; ++f) {
    // Exact equality, so nothing of one pass may leak into the next, such as filter state carried
    // over the wrap.
    ASSERT_EQ(out[f * 2], out[(f + pass) * 2]) << "frame " << f;
    ASSERT_EQ(out[f * 2], out[(f + 2 * pass) * 2]) << "frame " << f;
  }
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
    ASSERT_EQ(first[f * 2], (f % 64) / 128.0f);
    // The first frame after resuming is frame 100 of the clip, value 36 / 128. The 50 silent
    // frames pulled during the pause are not skipped in the clip.
    ASSERT_EQ(resumed[f * 2], ((f + 100) % 64) / 128.0f) << "frame " << f;
  }
  for (float s : paused) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 200.0 / 48000);
}

TEST_F(MixTest, LoopingWrapsAroundAndStopsAtThePassEndOnceSwitchedOff) {
  auto ramp = Ramp(10);
  VoiceHandle v = audio.StartVoice(ramp, true, 1);
  // Three passes of ten frames and half of a fourth, which leaves the voice at frame 5.
  auto looped = Pull(35);
  for (int f = 0; f < 35; ++f) ASSERT_EQ(looped[f * 2], (f % 10) / 128.0f) << "frame " << f;
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 5.0 / 48000);

  audio.SetVoiceLoop(v, false);
  auto tail = Pull(10);
  // Switching loop off does not cut the pass short: frames 5 to 9 are still played, and silence
  // follows in the same pull.
  for (int f = 0; f < 5; ++f) EXPECT_EQ(tail[f * 2], (f + 5) / 128.0f);
  for (int f = 5; f < 10; ++f) EXPECT_EQ(tail[f * 2], 0.0f);
  EXPECT_FALSE(audio.GetVoiceStatus(v).playing);
}

TEST_F(MixTest, RestartingOnTheSameVoiceCutsTheOldPlayOff) {
  auto a = Constant(0.25f, 0.25f, 1000);
  auto b = Constant(0.5f, 0.5f, 1000);
  VoiceHandle first = audio.StartVoice(a, false, 1);
  Pull(10);
  VoiceHandle second = audio.StartVoice(b, false, 1, first);
  auto out = Pull(10);
  EXPECT_EQ(out[0], 0.5f);  // b alone
  // The new play took over the voice, yet the old handle must not report the new play as its own.
  EXPECT_FALSE(audio.GetVoiceStatus(first).playing);
  EXPECT_TRUE(audio.GetVoiceStatus(second).playing);
}

TEST_F(MixTest, NothingPlaysWithoutAClip) {
  VoiceHandle playing = audio.StartVoice(Constant(0.5f, 0.5f, 1000), false, 1);
  // A null clip gives no voice, but the voice handed over for reuse is cut off all the same.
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
  // The fifth start finds all four voices busy and takes the first one's place. A sum of 0.625
  // below would mean that five were sounding.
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
  // The result is kept and asserted after the variable is cleared, because a failing ASSERT leaves
  // the test at once and would pass the driver setting on to the tests that follow.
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
  // Zero frames is the answer here, not an error: two parties pulling from one mix would each get
  // half of it.
  EXPECT_EQ(audio.Render(out.data(), 1), 0);
  VoiceHandle v = audio.StartVoice(AudioClip::FromSamples("x", std::vector<float>(48000, 0.25f), 1, 48000), true, 1);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  audio.StopVoice(v);
  EXPECT_FALSE(audio.GetVoiceStatus(v).playing);

  // A streamed track starts its decoder thread; closing with it playing ends everything in order.
  test::TempDir dir;
  // Twelve seconds are far longer than the start a clip keeps, so this one has to stream.
  ASSERT_TRUE(test::WriteSound(dir.path / "long.wav", test::Noise(8000 * 12), 1, 8000));
  VoiceHandle track = audio.StartVoice(AudioClip::Load(dir.path / "long.wav"), false, 1);
  EXPECT_TRUE(audio.GetVoiceStatus(track).playing);
  audio.Close();
  // The handle may still be asked after Close and reports a voice that no longer plays.
  EXPECT_FALSE(audio.GetVoiceStatus(track).playing);
}

// SDL's disk driver as the device: what reaches the device is written to a file, as fast as the
// driver can (no delay between buffers), so a test reads the very mix a speaker would get. Tests
// wait for it by looking, never by sleeping.
class DiskDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { UseFile(dir.path / "out.raw"); }
  void TearDown() override {
    // All three are process-wide, so they are taken back after each test, whichever way it ended.
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) ::unsetenv(name);
  }
  void UseFile(const std::filesystem::path& file) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  // Until `done` holds, the device's thread running meanwhile; false if it never does.
  template <class Done>
  static bool Eventually(Done done) {
    // Bounded by a number of turns and not by a clock, so a condition that never comes true fails
    // the test instead of hanging it.
    for (long i = 0; i < 20'000'000; ++i) {
      if (done()) return true;
      std::this_thread::yield();
    }
    return false;
  }
  static std::vector<float> Written(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is raw interleaved float samples without a header. The division drops an incomplete
    // sample at the end. Read a file after closing the system, or its end may not be there yet.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }
  static std::shared_ptr<AudioClip> Tone(double hz, double amplitude, double seconds, int rate) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return AudioClip::FromSamples("tone", samples, 1, rate);
  }

  test::TempDir dir;
};

TEST_F(DiskDeviceTest, TheDeviceOpensAtTheClipsRate) {
  for (int rate : {44100, 22050, 48000}) {
    SCOPED_TRACE(rate);
    AudioSystem audio;
    ASSERT_TRUE(audio.Open({.sampleRate = rate}));
    EXPECT_EQ(audio.backendName(), "disk");
    EXPECT_EQ(audio.sampleRate(), rate) << "a device that takes the clips' rate plays them unconverted";
    EXPECT_FALSE(audio.deviceMissing());
  }
}

TEST_F(DiskDeviceTest, OverlappingSoundsReachTheDeviceBelowFullScale) {
  AudioSystem audio;
  ASSERT_TRUE(audio.Open({.sampleRate = 44100}));
  ASSERT_FALSE(audio.simulated());
  // Music and an effect, each loud on its own: together they would pass full scale.
  VoiceHandle music = audio.StartVoice(Tone(220, 0.7, 0.3, 44100), false, 1);
  VoiceHandle effect = audio.StartVoice(Tone(330, 0.7, 0.3, 44100), false, 1);
  ASSERT_TRUE(Eventually([&] { return !audio.GetVoiceStatus(music).playing && !audio.GetVoiceStatus(effect).playing; }));
  audio.Close();
  auto samples = Written(dir.path / "out.raw");
  // 0.3 s at 44100 Hz is 13230 frames, or 26460 samples for two sides.
  ASSERT_GE(samples.size(), 44100u * 3 / 10 * 2);
  float peak = 0;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  EXPECT_LT(peak, 1.0f);
  EXPECT_LE(peak, Limiter::kCeiling);
  EXPECT_GT(peak, Limiter::kThreshold) << "the sum did get loud";
}

TEST_F(DiskDeviceTest, SoundGoesOnSimulatedWhenTheDeviceGoesAndMovesToOneThatAppears) {
  // Writes to /dev/full fail, and SDL reports the device lost, as it does for an unplugged one.
  UseFile("/dev/full");
  Log::Clear();
  AudioSystem audio;
  ASSERT_TRUE(audio.Open({.sampleRate = 44100}));
  ASSERT_FALSE(audio.deviceMissing());
  // A clip of 0.1 s that loops, so the voice lasts however long the waiting takes.
  VoiceHandle v = audio.StartVoice(AudioClip::FromSamples("hum", std::vector<float>(4410, 0.25f), 1, 44100), true, 1);
  ASSERT_TRUE(Eventually([&] {
    // No engine runs here to call Update, so the condition calls it on each turn; the change to
    // simulated sound shows up through it.
    audio.Update();
    return audio.deviceMissing();
  }));
  EXPECT_TRUE(audio.simulated());
  EXPECT_EQ(audio.backendName(), "simulated");
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing) << "the play goes on, unheard";

  // A device appears: the default one opens and takes over what plays.
  UseFile(dir.path / "after.raw");
  // Stands in for plugging a device in. The new file is chosen beforehand, since the device is
  // opened as the next Update handles the event.
  SDL_Event added{};
  added.type = SDL_AUDIODEVICEADDED;
  ASSERT_EQ(SDL_PushEvent(&added), 1);
  audio.Update();
  EXPECT_FALSE(audio.deviceMissing());
  EXPECT_FALSE(audio.simulated());
  EXPECT_EQ(audio.backendName(), "disk");
  EXPECT_EQ(audio.sampleRate(), 44100);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  // A stereo float frame takes 8 bytes, so this waits for more than one full pass of the
  // 4410-frame loop.
  ASSERT_TRUE(Eventually([&] { return std::filesystem::file_size(dir.path / "after.raw") > 4410 * 8; }));
  audio.Close();
  auto samples = Written(dir.path / "after.raw");
  // An exact match is possible because the clip has the device's rate and needs no conversion, and
  // 0.25 lies below the limiter.
  EXPECT_NE(std::find(samples.begin(), samples.end(), 0.25f), samples.end()) << "the play is heard on the new device";

  std::vector<std::string> changes;
  for (const auto& line : Log::Lines())
    if (line.text.find("went away") != std::string::npos || line.text.find("Audio device opened") != std::string::npos)
      changes.push_back(line.text);
  // In order: the first opening, the loss, and the opening of the device that appeared.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NE(changes[1].find("The audio device went away; sound is simulated until one appears"), std::string::npos);
  EXPECT_NE(changes[2].find("Audio device opened (disk, 44100 Hz"), std::string::npos);
}

TEST_F(DiskDeviceTest, PlaysOnTheChosenDeviceAndOnTheDefaultOneWhenThatCannotOpen) {
  // The disk driver takes a device's name as the file it writes.
  const auto chosen = dir.path / "chosen.raw";
  AudioSystem audio;
  ASSERT_TRUE(audio.Open({.sampleRate = 44100, .device = chosen.string()}));
  EXPECT_EQ(audio.outputDevice(), chosen.string());
  VoiceHandle v = audio.StartVoice(AudioClip::FromSamples("hum", std::vector<float>(4410, 0.25f), 1, 44100), true, 1);
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(chosen) && std::filesystem::file_size(chosen) > 4410 * 8; }));

  // Moved to one that cannot open (its folder is not there): the default device takes over what plays.
  Log::Clear();
  audio.UseOutputDevice((dir.path / "gone" / "device.raw").string());
  EXPECT_EQ(audio.outputDevice(), "");
  EXPECT_FALSE(audio.simulated());
  // The handle from before the move still refers to a playing voice: changing devices does not
  // restart or drop what plays.
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  EXPECT_TRUE(Log::Contains("could not be opened")) << "the fall-back is logged";
  const auto fallback = dir.path / "out.raw";
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(fallback) && std::filesystem::file_size(fallback) > 4410 * 8; }));

  // And back to the chosen one, which the same system opens again.
  audio.UseOutputDevice(chosen.string());
  EXPECT_EQ(audio.outputDevice(), chosen.string());
  audio.Close();
  // Read after Close, when the device no longer writes and its files are complete.
  auto samples = Written(fallback);
  EXPECT_NE(std::find(samples.begin(), samples.end(), 0.25f), samples.end()) << "heard on the default device";
}

TEST(AudioSystemTest, TheDummyDriverListsItsDeviceAndAGoneOneGivesTheDefault) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem audio;
  bool opened = audio.Open({.bufferFrames = 256, .device = "A headset unplugged since"});
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened);
  EXPECT_FALSE(audio.simulated()) << "the default device plays";
  EXPECT_EQ(audio.outputDevice(), "");
  const auto names = audio.OutputDevices();
  // Must stop the test here if it fails, since front() on an empty list is undefined.
  ASSERT_FALSE(names.empty());
  audio.UseOutputDevice(names.front());
  EXPECT_EQ(audio.outputDevice(), names.front());
  EXPECT_FALSE(audio.simulated());

  AudioSystem simulated;
  // Given a device that does exist, a simulated system still stays simulated, both at opening and
  // when asked to move to it later.
  ASSERT_TRUE(simulated.Open({.simulated = true, .device = names.front()}));
  EXPECT_TRUE(simulated.OutputDevices().empty()) << "a simulated run lists none";
  simulated.UseOutputDevice(names.front());
  EXPECT_TRUE(simulated.simulated());
}

TEST(AudioSystemTest, OnlyAWantedDeviceThatIsMissingCountsAsMissing) {
  AudioSystem onPurpose;
  ASSERT_TRUE(onPurpose.Open({.simulated = true}));
  EXPECT_FALSE(onPurpose.deviceMissing());
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  AudioSystem none;
  ASSERT_TRUE(none.Open({}));
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(none.deviceMissing());
  none.Update();  // no SDL audio at all: nothing to wait for, and nothing changes
  EXPECT_TRUE(none.deviceMissing());
  none.Close();
  // Closing ends the state as well: a closed system is not waiting for a device.
  EXPECT_FALSE(none.deviceMissing());
}

TEST(AudioSystemTest, RejectsOptionsOutOfRange) {
  AudioSystem audio;
  // Each set has one value out of range: no buffer frames, a rate of 100 Hz, no voices. The same
  // object is used for all three, so a refused Open must leave it closed and ready to be tried
  // again.
  for (auto options : {AudioSystem::Options{.simulated = true, .bufferFrames = 0},
                       AudioSystem::Options{.simulated = true, .sampleRate = 100},
                       AudioSystem::Options{.simulated = true, .voices = 0}}) {
    EXPECT_FALSE(audio.Open(options));
    EXPECT_FALSE(audio.isOpen());
  }
}

}  // namespace
}  // namespace vz
