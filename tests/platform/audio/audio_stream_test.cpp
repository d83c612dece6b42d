#include "platform/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

constexpr AudioClip::LoadOptions kStreamAboveOneSecond{.streamAboveSeconds = 1.0};

// Plays `clip` on a fresh simulated system and pulls everything it renders, in device-sized
// buffers, until the voice ends or maxFrames have been played.
std::vector<float> PlayThrough(const std::shared_ptr<AudioClip>& clip, bool loop = false, int64_t maxFrames = 1 << 22) {
  AudioSystem audio;
  EXPECT_TRUE(audio.Open({.simulated = true}));
  VoiceHandle v = audio.StartVoice(clip, loop, 1);
  EXPECT_TRUE(v.valid());
  std::vector<float> out;
  std::vector<float> buffer(256 * 2);
  while (static_cast<int64_t>(out.size()) / 2 < maxFrames && audio.GetVoiceStatus(v).playing) {
    audio.Render(buffer.data(), 256);
    out.insert(out.end(), buffer.begin(), buffer.end());
  }
  EXPECT_EQ(audio.underruns(), 0);
  return out;
}

TEST(AudioStreamTest, AStreamedTrackPlaysExactlyTheFramesOfItsFile) {
  test::TempDir dir;
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    // Longer than the ring, so the ring wraps several times.
    const int frames = 48000 * 3 + 123;
    auto samples = test::Noise(static_cast<std::size_t>(frames) * channels, 7 + channels);
    auto path = dir.path / ("track" + std::to_string(channels) + ".wav");
    ASSERT_TRUE(test::WriteSound(path, samples, channels, 48000));
    auto clip = AudioClip::Load(path, kStreamAboveOneSecond);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());

    auto out = PlayThrough(clip);
    ASSERT_GE(out.size(), static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
      float left = samples[f * channels] / 32768.0f;
      float right = samples[f * channels + channels - 1] / 32768.0f;
      ASSERT_EQ(out[f * 2], left) << "frame " << f;
      ASSERT_EQ(out[f * 2 + 1], right) << "frame " << f;
    }
    for (std::size_t i = static_cast<std::size_t>(frames) * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
  }
}

TEST(AudioStreamTest, StreamingAndDecodingWholeSoundTheSame) {
  // A 44.1 kHz Vorbis track: resampled, through the ring on one side and from memory on the other.
  test::TempDir dir;
  auto path = dir.path / "song.ogg";
  ASSERT_TRUE(test::WriteSound(path, test::Noise(44100 * 2 * 2), 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
  auto streamed = AudioClip::Load(path, kStreamAboveOneSecond);
  auto whole = AudioClip::Load(path);
  ASSERT_TRUE(streamed && whole);
  ASSERT_TRUE(streamed->streamed());
  ASSERT_FALSE(whole->streamed());
  auto a = PlayThrough(streamed);
  auto b = PlayThrough(whole);
  ASSERT_GT(a.size(), 48000u * 2);
  EXPECT_EQ(a, b);
}

TEST(AudioStreamTest, ALoopingStreamStartsOverAtTheEndOfItsFile) {
  test::TempDir dir;
  const int frames = 48000 + 24000;
  auto samples = test::Noise(frames, 99);
  auto path = dir.path / "loop.wav";
  ASSERT_TRUE(test::WriteSound(path, samples, 1, 48000));
  auto clip = AudioClip::Load(path, kStreamAboveOneSecond);
  ASSERT_TRUE(clip && clip->streamed());

  const int64_t played = frames * 5 / 2;
  auto out = PlayThrough(clip, true, played);
  ASSERT_GE(out.size(), static_cast<std::size_t>(played) * 2);
  for (int64_t f = 0; f < played; ++f) ASSERT_EQ(out[f * 2], samples[f % frames] / 32768.0f) << "frame " << f;
}

TEST(AudioStreamTest, PositionsPauseAndEndOfAStreamedTrack) {
  test::TempDir dir;
  auto path = dir.path / "track.wav";
  ASSERT_TRUE(test::WriteSound(path, std::vector<int16_t>(48000 * 2, 1000), 1, 48000));
  auto clip = AudioClip::Load(path, kStreamAboveOneSecond);
  AudioSystem audio;
  ASSERT_TRUE(audio.Open({.simulated = true}));
  VoiceHandle v = audio.StartVoice(clip, false, 1);
  std::vector<float> buffer(48000 * 2);
  audio.Render(buffer.data(), 24000);
  audio.PauseVoice(v);
  audio.Render(buffer.data(), 48000);
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 0.5);
  audio.ResumeVoice(v);
  audio.Render(buffer.data(), 48000);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 1.5);
  audio.Render(buffer.data(), 24000);
  EXPECT_FALSE(audio.GetVoiceStatus(v).playing);
}

TEST(AudioStreamTest, TheDecoderStopsAtTheEndUnlessALoopIsWanted) {
  test::TempDir dir;
  auto samples = test::Noise(1000, 5);
  auto path = dir.path / "short.wav";
  ASSERT_TRUE(test::WriteSound(path, samples, 1, 48000));
  auto clip = AudioClip::Load(path, {.streamAboveSeconds = 0});
  ASSERT_TRUE(clip && clip->streamed());
  std::string error;
  auto stream = AudioStream::Open(*clip, &error);
  ASSERT_NE(stream, nullptr) << error;

  stream->Fill(5000);
  EXPECT_EQ(stream->written(), 1000);
  EXPECT_EQ(stream->passLength(), 1000);
  EXPECT_FALSE(stream->exhausted());  // it waits: a loop may still be wanted

  stream->SetLoopWanted(true);
  stream->Fill(2500);
  EXPECT_EQ(stream->written(), 2500);
  for (int64_t f : {0, 999, 1000, 1999, 2499}) EXPECT_EQ(*stream->FrameAt(f), samples[f % 1000]) << f;
}

}  // namespace
}  // namespace vz
