/*
 * Loads clips from files written on the spot, or builds them from samples, and checks their
 * figures, the decoded start they keep and how they fail. StartAt is the way to the samples: it
 * gives the beginning of a clip at a requested rate and says whether that is the whole clip. Clips
 * longer than the kept start count as streamed. A deferred clip puts off reading its file until a
 * figure or a start is asked for, and a failure is logged once.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/log.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Counts log lines, not occurrences: a line that holds the text twice adds one.
int LinesContaining(const std::string& text) {
  int n = 0;
  for (const auto& line : Log::Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// A null start becomes an empty vector, so a comparison with expected samples fails instead of
// dereferencing null.
std::vector<int16_t> Samples(const std::shared_ptr<const AudioClip::Start>& start) {
  return start ? std::vector<int16_t>(start->samples.begin(), start->samples.end()) : std::vector<int16_t>{};
}

TEST(AudioClipTest, ReadsEveryFormatTheAppShips) {
  test::TempDir dir;
  struct Case {
    const char* file;
    int format;
    bool lossless;
  };
  const Case cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
      {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false},
  };
  const auto written = test::Noise(22050 * 2);  // half a second of stereo frames at 44.1 kHz
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto path = dir.path / c.file;
    ASSERT_TRUE(test::WriteSound(path, written, 2, 44100, c.format));
    // Kept whole, to compare every frame.
    auto clip = AudioClip::Load(path, {.startFrames = 44100});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_FALSE(clip->streamed());
    EXPECT_NEAR(clip->length(), 0.5, 0.03);  // lossy coders may pad a little
    // The file has 22050 frames and up to 44100 may be kept, so the start must be the whole clip.
    auto start = clip->StartAt(44100);
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->whole);
    EXPECT_EQ(start->frames(), clip->frames());
    // The input is 16-bit and so are the two lossless files, so their samples must come back bit
    // for bit. Vorbis and MP3 are held to the figures alone.
    if (c.lossless) {
      EXPECT_EQ(Samples(start), written);
    }
  }
}

TEST(AudioClipTest, OnlyTheStartOfAClipStaysDecodedHoweverLongItIs) {
  test::TempDir dir;
  struct Case {
    double seconds;
    bool streamed;
    int64_t keptFrames;
  };
  // The cases sit around the kept length of 512 frames at 8000 Hz. 0.064 s is 512 frames and still
  // fits whole, while 0.065 s is 520 frames and has to stream. Two minutes keep no more than that.
  for (const Case& c : {Case{0.01, false, 80}, Case{0.064, false, 512}, Case{0.065, true, 512}, Case{12, true, 512},
                        Case{120, true, 512}}) {
    SCOPED_TRACE(c.seconds);
    auto path = dir.path / "sound.wav";
    const auto frames = static_cast<std::size_t>(c.seconds * 8000);
    const auto samples = test::Noise(frames, 3);
    ASSERT_TRUE(test::WriteSound(path, samples, 1, 8000));
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->streamed(), c.streamed);
    EXPECT_EQ(clip->frames(), static_cast<int64_t>(frames));
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(frames) / 8000);
    auto start = clip->StartAt(8000);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->frames(), c.keptFrames);
    EXPECT_EQ(start->whole, !c.streamed);
    // Asked for at the file's own rate, so the kept frames are the file's first ones, unconverted.
    EXPECT_TRUE(std::equal(start->samples.begin(), start->samples.end(), samples.begin()));
  }
}

TEST(AudioClipTest, AStartIsKeptForTheRateItPlaysAt) {
  test::TempDir dir;
  auto path = dir.path / "tone.wav";
  ASSERT_TRUE(test::WriteSound(path, test::Noise(44100), 1, 44100));
  auto clip = AudioClip::Deferred("tone", path);
  auto first = clip->StartAt(48000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rate, 48000);
  // The 512 frames are counted at the rate asked for, not at the file's 44100 Hz.
  EXPECT_EQ(first->frames(), 512);
  EXPECT_EQ(clip->StartAt(48000), first) << "decoded once for its rate";
  auto other = clip->StartAt(44100);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->rate, 44100);
  // Both starts have the same length, so it is the contents that must differ: one is converted and
  // the other is not.
  EXPECT_NE(Samples(other), Samples(first));
  EXPECT_EQ(clip->sampleRate(), 44100) << "the figures stay the file's";
}

TEST(AudioClipTest, FilesWithMoreThanTwoChannelsAreFoldedToStereo) {
  test::TempDir dir;
  auto path = dir.path / "quad.wav";
  ASSERT_TRUE(test::WriteSound(path, {100, 200, 300, 400, -100, -200, -300, -400}, 4, 48000));
  auto clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  // Channels 1 and 3 are averaged to the left and 2 and 4 to the right: (100 + 300) / 2 = 200 and
  // (200 + 400) / 2 = 300. The second frame is the same with the signs turned.
  EXPECT_EQ(Samples(clip->StartAt(48000)), (std::vector<int16_t>{200, 300, -200, -300}));
}

TEST(AudioClipTest, AnUndecodableFileIsLoggedAndGivesNoClip) {
  test::TempDir dir;
  test::WriteBytes(dir.path / "garbage.ogg", std::string(4096, '\x5a'));
  test::WriteBytes(dir.path / "empty.wav", "");
  // A real file cut short after its header: the header promises frames that are not there.
  ASSERT_TRUE(test::WriteSound(dir.path / "cut.wav", std::vector<int16_t>(4800, 1), 1, 48000));
  // 44 bytes is the length of a plain PCM WAV header, so not one sample is left.
  std::filesystem::resize_file(dir.path / "cut.wav", 44);
  // Not a file at all: opening a FIFO for reading would wait for a writer for good.
  ASSERT_EQ(::mkfifo((dir.path / "fifo.ogg").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path / "folder.wav");
  for (const char* file : {"garbage.ogg", "empty.wav", "cut.wav", "fifo.ogg", "folder.wav"}) {
    SCOPED_TRACE(file);
    // Cleared for each file, so the count of one below belongs to this file alone.
    Log::Clear();
    EXPECT_EQ(AudioClip::Load(dir.path / file), nullptr);
    std::string name = std::filesystem::path(file).stem().string();
    EXPECT_EQ(LinesContaining("Unable to load audio clip " + name), 1);
  }
}

TEST(AudioClipTest, ADeferredClipReadsItsFileOnceOnFirstUse) {
  test::TempDir dir;
  Log::Clear();
  auto good = dir.path / "good.wav";
  ASSERT_TRUE(test::WriteSound(good, std::vector<int16_t>(4800, 7), 1, 48000));
  auto clip = AudioClip::Deferred("good", good);
  auto missing = AudioClip::Deferred("gone", dir.path / "gone.ogg");
  EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Unloaded);
  EXPECT_EQ(missing->loadState(), AudioClip::LoadState::Unloaded);
  EXPECT_TRUE(Log::Lines().empty());

  EXPECT_DOUBLE_EQ(clip->length(), 0.1);  // reading a figure loads it
  EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Loaded);
  // Asked twice on purpose: the failure is remembered, so the second call returns false without
  // another log line.
  EXPECT_FALSE(missing->LoadAudioData());
  EXPECT_FALSE(missing->LoadAudioData());
  EXPECT_EQ(missing->loadState(), AudioClip::LoadState::Failed);
  EXPECT_EQ(missing->length(), 0.0);
  EXPECT_EQ(LinesContaining("Unable to load audio clip gone"), 1);
}

TEST(AudioClipTest, ClipsMadeInCodeCheckTheirShape) {
  std::vector<float> three = {0.5f, -0.5f, 0.25f};
  EXPECT_NE(AudioClip::FromSamples("mono", three, 1, 48000), nullptr);
  // Three samples do not divide into stereo frames. The next case divides evenly into three
  // channels but has more than two, and the last one has no rate.
  EXPECT_EQ(AudioClip::FromSamples("odd", three, 2, 48000), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("wide", three, 3, 48000), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("rate", three, 1, 0), nullptr);
  auto clip = AudioClip::FromSamples("mono", three, 1, 48000);
  // Floats are stored as 16-bit values scaled by 32768: 0.5 becomes 16384 and 0.25 becomes 8192.
  EXPECT_EQ(Samples(clip->StartAt(48000)), (std::vector<int16_t>{16384, -16384, 8192}));
  EXPECT_TRUE(clip->StartAt(48000)->whole);
}

}  // namespace
}  // namespace vz
