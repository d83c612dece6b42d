/*
 * Checks that a decoder delivers a sound file as interleaved 16-bit samples at the rate asked for.
 * Each test writes a file to a temporary folder, opens it and compares what comes out, mostly by
 * draining the decoder through one shared helper.
 */
#include "platform/audio/clip_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Reads from the decoder's current position until Read gives 0 or less, so an error midway looks
// like the end. Both chunk and Read's result count frames, hence the factor of channels(), which
// is asked for only after a successful Open.
std::vector<int16_t> ReadAll(ClipDecoder& decoder, int64_t chunk) {
  std::vector<int16_t> out;
  std::vector<int16_t> buffer(static_cast<std::size_t>(chunk) * decoder.channels());
  for (int64_t n; (n = decoder.Read(buffer.data(), chunk)) > 0;)
    out.insert(out.end(), buffer.begin(), buffer.begin() + n * decoder.channels());
  return out;
}

// The kept start of a clip and its stream each decode part of the file through their own
// decoder; they only meet without a seam if any way of cutting the reads gives the same frames.
TEST(ClipDecoderTest, AFileGivesTheSameFramesAtTheOutputRateHoweverItIsRead) {
  test::TempDir dir;
  struct Case {
    int fileRate, outputRate, channels;
  };
  for (const Case& c : {Case{44100, 48000, 1}, Case{48000, 44100, 2}, Case{22050, 44100, 2}, Case{44100, 44100, 2}}) {
    SCOPED_TRACE(std::to_string(c.fileRate) + " Hz to " + std::to_string(c.outputRate) + " Hz");
    auto path = dir.path / "clip.wav";
    const int frames = c.fileRate / 2;
    ASSERT_TRUE(test::WriteSound(path, test::Noise(static_cast<std::size_t>(frames) * c.channels, 4), c.channels, c.fileRate));

    ClipDecoder whole;
    ASSERT_TRUE(whole.Open(path, c.outputRate)) << whole.error();
    EXPECT_EQ(whole.fileRate(), c.fileRate);
    EXPECT_EQ(whole.fileFrames(), frames);
    auto reference = ReadAll(whole, 1 << 20);
    // 22050 frames at 44100 Hz become 24000 at 48000 Hz. The two frames of slack leave room for
    // rounding at the ends of a conversion.
    const auto expectedFrames = static_cast<double>(frames) * c.outputRate / c.fileRate;
    EXPECT_NEAR(static_cast<double>(reference.size()) / c.channels, expectedFrames, 2);

    for (int64_t chunk : {1, 7, 256, 4096}) {
      ClipDecoder cut;
      ASSERT_TRUE(cut.Open(path, c.outputRate));
      EXPECT_EQ(ReadAll(cut, chunk), reference) << "in reads of " << chunk;
    }
    ClipDecoder skipping;
    ASSERT_TRUE(skipping.Open(path, c.outputRate));
    EXPECT_EQ(skipping.Skip(256), 256);
    auto rest = ReadAll(skipping, 4096);
    // Skip counts output frames, so in stereo the rest begins 512 samples in. Passing both end
    // iterators makes a difference in length fail too.
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), reference.begin() + 256 * c.channels, reference.end()));
    ASSERT_TRUE(skipping.Rewind());
    EXPECT_EQ(ReadAll(skipping, 333), reference) << "every pass the same";
  }
}

TEST(ClipDecoderTest, AFileAtTheOutputRateIsReadAsItIs) {
  test::TempDir dir;
  auto path = dir.path / "same.wav";
  auto samples = test::Noise(2 * 10000, 9);
  ASSERT_TRUE(test::WriteSound(path, samples, 2, 44100));
  ClipDecoder decoder;
  ASSERT_TRUE(decoder.Open(path, 44100));
  // With no rate conversion the samples must match exactly, not just nearly.
  EXPECT_EQ(ReadAll(decoder, 1000), samples);
}

TEST(ClipDecoderTest, AFileThatIsNotAudioSaysWhy) {
  test::TempDir dir;
  test::WriteBytes(dir.path / "text.ogg", "not a sound");
  ClipDecoder decoder;
  EXPECT_FALSE(decoder.Open(dir.path / "text.ogg", 44100));
  EXPECT_FALSE(decoder.error().empty());
  int16_t frame[2];
  // After a failed Open, Read must still be callable and report no frames.
  EXPECT_EQ(decoder.Read(frame, 1), 0);
}

}  // namespace
}  // namespace vz
