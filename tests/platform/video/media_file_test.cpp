/*
 * Decodes small video files and compares frames, times and sound with what the fixtures are known
 * to hold. Opening comes first, then Next() hands out frames until it answers End or Failed, and
 * Rewind() starts over. Missing, foreign, cut and damaged files check that trouble comes back as a
 * result the caller can see. AudioTrack is separate: it decodes the sound of a file in one call.
 */
#include "platform/video/media_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/platform/video/video_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using test::Argb;
using test::VideoFixture;

// Every frame of the file, in order, until its end.
std::vector<MediaFile::Frame> AllFrames(MediaFile& file) {
  // Stops at the first answer that is not a frame and then tells a proper end from a failure, so a
  // file that breaks off early fails the calling test.
  std::vector<MediaFile::Frame> frames;
  MediaFile::Frame frame;
  MediaFile::Read read;
  while ((read = file.Next(frame)) == MediaFile::Read::Frame) frames.push_back(frame);
  EXPECT_EQ(read, MediaFile::Read::End) << file.error();
  return frames;
}

TEST(MediaFile, DecodesEveryFrameInOrderWithItsTimeAndColour) {
  MediaFile file;
  ASSERT_TRUE(file.Open(VideoFixture("red_blue.webm"))) << file.error();
  EXPECT_EQ(file.width(), 64);
  EXPECT_EQ(file.height(), 48);
  EXPECT_NEAR(file.frameSeconds(), 0.1, 1e-6);
  EXPECT_NEAR(file.duration(), 1.0, 0.05);
  std::vector<MediaFile::Frame> frames = AllFrames(file);
  ASSERT_EQ(frames.size(), 10u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(frames[i].seconds, 0.1 * static_cast<double>(i), 1e-3);
    ASSERT_EQ(frames[i].pixels.size(), 64u * 48u);
    // Row 24, column 32: the middle of the 64 x 48 picture, whose pixels are stored row by row.
    Argb middle(frames[i].pixels[24 * 64 + 32]);
    EXPECT_EQ(middle.a, 255);
    // The first half second is red and the second blue, so frames out of order would show. Near()
    // leaves room for the loss in compression.
    EXPECT_TRUE(i < 5 ? middle.Near(255, 0, 0) : middle.Near(0, 0, 255)) << middle.r << " " << middle.g << " " << middle.b;
  }
  MediaFile::Frame after;
  EXPECT_EQ(file.Next(after), MediaFile::Read::End) << "the end stays the end";
}

TEST(MediaFile, RewindStartsAgainAtTheFirstFrame) {
  MediaFile file;
  ASSERT_TRUE(file.Open(VideoFixture("red_blue.webm")));
  std::vector<MediaFile::Frame> first = AllFrames(file);
  ASSERT_TRUE(file.Rewind()) << file.error();
  std::vector<MediaFile::Frame> second = AllFrames(file);
  ASSERT_EQ(second.size(), first.size());
  // Times start again from zero too, rather than running on from the first pass.
  EXPECT_EQ(second.front().seconds, 0.0);
  EXPECT_EQ(second.front().pixels, first.front().pixels);
  EXPECT_EQ(second.back().pixels, first.back().pixels);
}

// Whatever stands at the path, the answer is a refusal with a reason, never a crash or a hang.
TEST(MediaFile, WhatIsNotAVideoWeShipIsRefusedWithAReason) {
  test::TempDir dir;
  std::ifstream in(VideoFixture("red_blue.webm"), std::ios::binary);
  std::vector<char> video((std::istreambuf_iterator<char>(in)), {});
  auto write = [&](const char* name, const std::vector<char>& bytes) {
    std::ofstream(dir.path / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return dir.path / name;
  };
  std::vector<char> text{'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'};
  // Enough to look like the start of a real video, but cut off long before its end.
  std::vector<char> headOnly(video.begin(), video.begin() + 120);
  // Nobody writes to this FIFO, so a plain blocking open for reading would wait forever. Open()
  // has to refuse it without getting stuck.
  ASSERT_EQ(::mkfifo((dir.path / "fifo.webm").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::filesystem::path path;
  };
  const Case cases[] = {
      {"missing", dir.path / "none.webm"},
      {"a folder", dir.path},
      {"a FIFO", dir.path / "fifo.webm"},
      {"text", write("text.webm", text)},
      {"only its first bytes", write("head.webm", headOnly)},
      {"a picture", VideoFixture("blue.png")},
      {"an empty file", write("empty.webm", {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaFile file;
    EXPECT_FALSE(file.Open(c.path));
    EXPECT_FALSE(file.error().empty());
    MediaFile::Frame frame;
    // After a refused Open() the answer is Failed, not End, so it cannot be taken for a video that
    // has finished.
    EXPECT_EQ(file.Next(frame), MediaFile::Read::Failed);
  }
}

// A file whose later bytes are damaged gives its good frames and then ends or fails: either way
// the caller hears of it, and nothing reads past the buffer (the sanitizer build watches).
TEST(MediaFile, ADamagedMiddleEndsTheFramesWithoutACrash) {
  test::TempDir dir;
  std::ifstream in(VideoFixture("red_blue.webm"), std::ios::binary);
  std::vector<char> video((std::istreambuf_iterator<char>(in)), {});
  // Changes every seventh byte from the middle on. XOR with a value other than zero alters each
  // byte it touches, and the first half, with the header, stays as it was.
  for (std::size_t i = video.size() / 2; i < video.size(); i += 7) video[i] = static_cast<char>(video[i] ^ 0x5A);
  std::ofstream(dir.path / "damaged.webm", std::ios::binary).write(video.data(), static_cast<std::streamsize>(video.size()));
  MediaFile file;
  ASSERT_TRUE(file.Open(dir.path / "damaged.webm")) << "its head is whole";
  MediaFile::Frame frame;
  // The limit of 1000 turns a decoder that keeps giving frames into a failed check instead of a
  // hang.
  int frames = 0;
  MediaFile::Read read;
  while ((read = file.Next(frame)) == MediaFile::Read::Frame && frames < 1000) ++frames;
  EXPECT_GE(frames, 1);
  EXPECT_LT(frames, 1000);
  EXPECT_NE(read, MediaFile::Read::Frame);
}

TEST(AudioTrack, TheSoundTrackIsDecodedWholeAsFloatSamples) {
  AudioTrack track;
  std::string error;
  ASSERT_TRUE(AudioTrack::Decode(VideoFixture("red_blue.webm"), track, error)) << error;
  EXPECT_EQ(track.channels, 2);
  EXPECT_EQ(track.sampleRate, 48000);
  // samples holds both channels together, so the count is halved before dividing by the rate.
  double seconds = static_cast<double>(track.samples.size()) / 2 / 48000;
  EXPECT_NEAR(seconds, 1.0, 0.03);
  float peak = 0;
  for (float s : track.samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.05f) << "the tone (an eighth of full scale), not silence";
  // Slightly above full scale, since decoded float samples may overshoot a little.
  EXPECT_LE(peak, 1.01f);
}

TEST(AudioTrack, ASilentVideoHasNoSamplesAndABrokenFileFails) {
  AudioTrack track;
  std::string error;
  EXPECT_TRUE(AudioTrack::Decode(VideoFixture("silent_green.webm"), track, error)) << error;
  // Having no sound is a success with an empty track; a false result is kept for files that cannot
  // be read.
  EXPECT_TRUE(track.samples.empty());
  EXPECT_FALSE(AudioTrack::Decode(VideoFixture("none.webm"), track, error));
  EXPECT_EQ(error, "missing");
}

}  // namespace
}  // namespace vz
