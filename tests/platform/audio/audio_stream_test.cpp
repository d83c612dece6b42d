/*
 * Compares what streamed clips sound like with the samples they were made from. A streamed clip
 * plays its kept start from memory and then goes on from a ring that a decoder fills from the
 * file, so the join, the wrapping of the ring and the end of the file are where frames could go
 * missing. Most tests pull the entire play through a simulated system and compare frame by frame.
 * One works on the stream directly, and another removes the file before playing.
 */
#include "platform/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Kept whole, to set what streams beside what plays from memory.
constexpr AudioClip::LoadOptions kWhole{.startFrames = 1 << 22};

// Plays `clip` on a fresh simulated system and pulls everything it renders, in device-sized
// buffers, until the voice ends or maxFrames have been played.
std::vector<float> PlayThrough(const std::shared_ptr<AudioClip>& clip, bool loop = false, int64_t maxFrames = 1 << 22,
                               int rate = 48000) {
  AudioSystem audio;
  EXPECT_TRUE(audio.Open({.simulated = true, .sampleRate = rate}));
  VoiceHandle v = audio.StartVoice(clip, loop, 1);
  EXPECT_TRUE(v.valid());
  std::vector<float> out;
  std::vector<float> buffer(256 * 2);
  // The limit is looked at before each buffer, so the output can run past it by up to 255 frames,
  // and the last buffer of a voice that ends is filled up with silence. A looping voice does not
  // end by itself and needs the limit.
  while (static_cast<int64_t>(out.size()) / 2 < maxFrames && audio.GetVoiceStatus(v).playing) {
    audio.Render(buffer.data(), 256);
    out.insert(out.end(), buffer.begin(), buffer.end());
  }
  // No underruns means the decoder kept up, so a wrong frame found by a caller is a matter of
  // content and not of timing.
  EXPECT_EQ(audio.underruns(), 0);
  return out;
}

TEST(AudioStreamTest, AStreamedTrackPlaysExactlyTheFramesOfItsFile) {
  test::TempDir dir;
  struct Case {
    int channels;
    int frames;  // beyond the ring's length, so the ring wraps several times
  };
  // Neither length is a multiple of the 256-frame buffer. 144123 frames take 563 buffers, or
  // 144128 frames, which leaves five frames of silence to check behind the track.
  for (const Case& c : {Case{1, 48000 * 3 + 123}, Case{2, 48000 * 3 + 123}, Case{2, 48000 * 11}}) {
    const int channels = c.channels, frames = c.frames;
    SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(frames) + " frames");
    auto samples = test::Noise(static_cast<std::size_t>(frames) * channels, 7 + channels);
    auto path = dir.path / ("track" + std::to_string(channels) + "-" + std::to_string(frames) + ".wav");
    ASSERT_TRUE(test::WriteSound(path, samples, channels, 48000));
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());

    auto out = PlayThrough(clip);
    ASSERT_GE(out.size(), static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
      float left = samples[f * channels] / 32768.0f;
      // In stereo this picks the second sample of the frame; in mono the index equals the left
      // one, so both sides expect the same value.
      float right = samples[f * channels + channels - 1] / 32768.0f;
      ASSERT_EQ(out[f * 2], left) << "frame " << f;
      ASSERT_EQ(out[f * 2 + 1], right) << "frame " << f;
    }
    for (std::size_t i = static_cast<std::size_t>(frames) * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
  }
}

TEST(AudioStreamTest, StreamingAndDecodingWholeSoundTheSame) {
  // A 44.1 kHz Vorbis track, at its own rate and converted: its kept start and then the ring on
  // one side, all from memory on the other, meet without a seam.
  test::TempDir dir;
  auto path = dir.path / "song.ogg";
  ASSERT_TRUE(test::WriteSound(path, test::Noise(44100 * 2 * 2), 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
  for (int rate : {44100, 48000}) {
    SCOPED_TRACE(rate);
    auto streamed = AudioClip::Deferred("song", path);
    auto whole = AudioClip::Deferred("song", path, kWhole);
    ASSERT_TRUE(streamed->StartAt(rate) && whole->StartAt(rate));
    ASSERT_TRUE(streamed->streamed());
    ASSERT_FALSE(whole->streamed());
    auto a = PlayThrough(streamed, false, 1 << 22, rate);
    auto b = PlayThrough(whole, false, 1 << 22, rate);
    // The song lasts two seconds and more than one must have come out. Without this, two empty
    // plays would count as equal.
    ASSERT_GT(a.size(), static_cast<std::size_t>(rate) * 2);
    EXPECT_EQ(a, b);
  }
}

TEST(AudioStreamTest, ALoopingStreamStartsOverAtTheEndOfItsFile) {
  test::TempDir dir;
  const int frames = 48000 + 24000;
  auto samples = test::Noise(frames, 99);
  auto path = dir.path / "loop.wav";
  ASSERT_TRUE(test::WriteSound(path, samples, 1, 48000));
  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip && clip->streamed());

  // 72000 * 5 / 2 = 180000 frames: two full passes and half of a third. Frame 72000 must be sample
  // 0 again.
  const int64_t played = frames * 5 / 2;
  auto out = PlayThrough(clip, true, played);
  ASSERT_GE(out.size(), static_cast<std::size_t>(played) * 2);
  for (int64_t f = 0; f < played; ++f) ASSERT_EQ(out[f * 2], samples[f % frames] / 32768.0f) << "frame " << f;
}

TEST(AudioStreamTest, PositionsPauseAndEndOfAStreamedTrack) {
  test::TempDir dir;
  auto path = dir.path / "track.wav";
  ASSERT_TRUE(test::WriteSound(path, std::vector<int16_t>(48000 * 2, 1000), 1, 48000));
  auto clip = AudioClip::Load(path);
  AudioSystem audio;
  ASSERT_TRUE(audio.Open({.simulated = true}));
  VoiceHandle v = audio.StartVoice(clip, false, 1);
  std::vector<float> buffer(48000 * 2);
  audio.Render(buffer.data(), 24000);
  audio.PauseVoice(v);
  // These 48000 frames pass while the voice is paused and do not move it: the position stays at
  // 24000 / 48000 = 0.5 s.
  audio.Render(buffer.data(), 48000);
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 0.5);
  audio.ResumeVoice(v);
  audio.Render(buffer.data(), 48000);
  EXPECT_TRUE(audio.GetVoiceStatus(v).playing);
  EXPECT_DOUBLE_EQ(audio.GetVoiceStatus(v).time, 1.5);
  // 24000, 48000 and now 24000 frames make up the two seconds of the track.
  audio.Render(buffer.data(), 24000);
  EXPECT_FALSE(audio.GetVoiceStatus(v).playing);
}

TEST(AudioStreamTest, TheDecoderStopsAtTheEndUnlessALoopIsWanted) {
  test::TempDir dir;
  auto samples = test::Noise(1000, 5);
  auto path = dir.path / "short.wav";
  ASSERT_TRUE(test::WriteSound(path, samples, 1, 48000));
  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip && clip->streamed());
  // From the frame after the clip's start: the stream's first frame is the 513th.
  auto stream = AudioStream::Create(*clip, 48000, 512);
  // Positions count from the start of the clip, so the 512 frames kept in memory are included
  // although this stream did not decode them.
  EXPECT_EQ(stream->written(), 512);

  // Asks for more than the file holds; decoding halts at frame 1000, which also fixes the length
  // of a pass.
  stream->Fill(5000);
  EXPECT_EQ(stream->written(), 1000);
  EXPECT_EQ(stream->passLength(), 1000);
  EXPECT_FALSE(stream->exhausted());  // it waits: a loop may still be wanted

  stream->SetLoopWanted(true);
  stream->Fill(2500);
  // The count runs on over the passes instead of starting again: 2500 is two passes and a half,
  // and frame 1999 is sample 999 of the second.
  EXPECT_EQ(stream->written(), 2500);
  for (int64_t f : {512, 999, 1000, 1999, 2499}) EXPECT_EQ(*stream->FrameAt(f), samples[f % 1000]) << f;
}

TEST(AudioStreamTest, AClipWhoseFileWentAwayPlaysItsStartAndEnds) {
  test::TempDir dir;
  auto path = dir.path / "gone.wav";
  auto samples = test::Noise(48000, 8);
  ASSERT_TRUE(test::WriteSound(path, samples, 1, 48000));
  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip && clip->streamed());
  std::filesystem::remove(path);
  Log::Clear();
  // PlayThrough also insists on zero underruns, so the missing file has to end the voice and not
  // leave it starved.
  auto out = PlayThrough(clip);
  // Taken from the default options, so the test follows if the kept length is changed.
  const int kept = static_cast<int>(AudioClip::LoadOptions{}.startFrames);
  ASSERT_GE(out.size(), static_cast<std::size_t>(kept) * 2);
  for (int f = 0; f < kept; ++f) ASSERT_EQ(out[f * 2], samples[f] / 32768.0f) << "frame " << f;
  for (std::size_t i = static_cast<std::size_t>(kept) * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
  int lines = 0;
  for (const auto& line : Log::Lines()) lines += line.text.find("Unable to stream audio clip gone") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace vz
