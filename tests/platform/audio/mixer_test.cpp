#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// The mixer as the device's callback drives it: streams are topped up by the decoder thread,
// here by the test, so what a play does before its decoder has opened the file can be seen.
TEST(MixerTest, APlaySoundsFromItsStartAtOnceAndWaitsForItsStreamRatherThanBeginWithAGap) {
  test::TempDir dir;
  auto path = dir.path / "clip.wav";
  const auto samples = test::Noise(48000, 21);
  ASSERT_TRUE(test::WriteSound(path, samples, 1, 48000));
  auto clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr);
  auto start = clip->StartAt(48000);
  ASSERT_EQ(start->frames(), 512);

  struct Case {
    int buffer;
    bool soundsAtOnce;  // the start covers the whole buffer
  };
  for (const Case& c : {Case{256, true}, Case{512, true}, Case{1024, false}}) {
    SCOPED_TRACE(c.buffer);
    Mixer mixer(2, 48000);
    auto stream = AudioStream::Create(*clip, 48000, start->frames());
    VoiceCommand play;
    play.type = VoiceCommand::Type::Play;
    play.playId = 1;
    play.seq = 1;
    play.start = start->samples.data();
    play.startFrames = start->frames();
    play.channels = 1;
    play.stream = stream.get();
    ASSERT_TRUE(mixer.Push(play));

    std::vector<float> out(static_cast<std::size_t>(c.buffer) * 2);
    int played = 0;
    mixer.Render(out.data(), c.buffer, false);
    if (c.soundsAtOnce) {
      EXPECT_NE(mixer.Read(0).firstOutputNanos, 0);
      for (int f = 0; f < c.buffer; ++f) ASSERT_EQ(out[f * 2], samples[f] / 32768.0f) << "frame " << f;
      played = c.buffer;
    } else {
      EXPECT_EQ(mixer.Read(0).firstOutputNanos, 0) << "not begun";
      EXPECT_EQ(mixer.Read(0).position, 0);
      for (float s : out) ASSERT_EQ(s, 0.0f);
    }
    // The decoder catches up: the play goes on (or begins) with no frame missing.
    stream->Fill(48000);
    for (int buffers = 0; buffers < 2; ++buffers) {
      mixer.Render(out.data(), c.buffer, false);
      for (int f = 0; f < c.buffer; ++f) ASSERT_EQ(out[f * 2], samples[played + f] / 32768.0f) << "frame " << played + f;
      played += c.buffer;
    }
    EXPECT_EQ(mixer.underruns(), 0);
  }
}

}  // namespace
}  // namespace vz
