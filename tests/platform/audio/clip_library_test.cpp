/*
 * Checks how a folder of sound files becomes a set of clips looked up by name. Scanning only lists
 * the files; decoding waits for LoadAll or for a source to play the clip, and that is when a
 * corrupt file shows itself. Tests that count log lines start from a cleared log, because the log
 * is shared by the whole process.
 */
#include "platform/audio/clip_library.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Counts matching lines, not matches: a line holding the text twice adds one.
int LinesContaining(const std::string& text) {
  int n = 0;
  for (const auto& line : Log::Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// Writes 4410 mono frames at 44100 Hz, a tenth of a second. A failed ASSERT here leaves only this
// helper, so the calling test carries on.
void WriteTone(const std::filesystem::path& path, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  ASSERT_TRUE(test::WriteSound(path, std::vector<int16_t>(4410, 500), 1, 44100, format)) << path;
}

TEST(ClipLibraryTest, ListsTheAudioFilesOfAFolderByNameWithoutDecodingThem) {
  test::TempDir dir;
  WriteTone(dir.path / "zebra.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  WriteTone(dir.path / "apple.wav");
  WriteTone(dir.path / "mango.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  WriteTone(dir.path / "Kiwi.MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  WriteTone(dir.path / "welcome_soundboard.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  test::WriteBytes(dir.path / "notes.txt", "not audio");
  WriteTone(dir.path / ".hidden.wav");
  std::filesystem::create_directories(dir.path / "sub");
  WriteTone(dir.path / "sub" / "inner.wav");

  ClipLibrary library;
  ASSERT_TRUE(library.Scan(dir.path));
  // Names sort by character code, which puts the capital K before every lower-case letter. The
  // extension matches in any case, while the text file, the dot file and the subfolder's contents
  // are left out.
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"Kiwi", "apple", "mango", "welcome_soundboard", "zebra"}));
  for (const auto& name : library.Names()) {
    auto clip = library.Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Unloaded) << name;
    EXPECT_EQ(library.Get(name), clip);  // one shared clip per name
  }
  EXPECT_EQ(library.LoadAll(), 5);
  // The tolerance of 0.01 s allows for a length that is not exact to the frame.
  EXPECT_NEAR(library.Get("zebra")->length(), 0.1, 0.01);
  EXPECT_EQ(library.Get("inner"), nullptr);
  EXPECT_EQ(library.Get("notes"), nullptr);
  EXPECT_FALSE(library.Contains("apple.wav"));
  EXPECT_TRUE(library.Contains("apple"));
}

TEST(ClipLibraryTest, OfTwoFilesWithOneNameTheFirstByFileNameIsKept) {
  test::TempDir dir;
  Log::Clear();
  ASSERT_TRUE(test::WriteSound(dir.path / "boing.wav", std::vector<int16_t>(4800, 1), 1, 48000));
  ASSERT_TRUE(test::WriteSound(dir.path / "boing.ogg", std::vector<int16_t>(9600, 1), 1, 48000,
                               SF_FORMAT_OGG | SF_FORMAT_VORBIS));
  ClipLibrary library;
  ASSERT_TRUE(library.Scan(dir.path));
  EXPECT_EQ(library.Names(), std::vector<std::string>{"boing"});
  // "boing.ogg" sorts before "boing.wav", so it wins although it was written second.
  EXPECT_EQ(library.Get("boing")->path().filename(), "boing.ogg");
  EXPECT_EQ(LinesContaining("boing.wav is left out"), 1);
}

TEST(ClipLibraryTest, AFolderThatCannotBeReadIsLoggedAndEmpty) {
  test::TempDir dir;
  Log::Clear();
  ClipLibrary library;
  // Neither folder was created, so the scan has nothing to open.
  EXPECT_FALSE(library.Scan(dir.path / "Audio" / "Sounds"));
  EXPECT_EQ(library.size(), 0u);
  EXPECT_EQ(library.Get("anything"), nullptr);
  EXPECT_EQ(LinesContaining("Unable to list audio clips"), 1);
}

TEST(ClipLibraryTest, ACorruptClipIsLoggedOnceAndTreatedAsMissing) {
  test::TempDir dir;
  WriteTone(dir.path / "good.wav");
  // The extension alone gets this file listed; its bytes matter only once it is decoded.
  test::WriteBytes(dir.path / "bad.ogg", std::string(2048, '\x13'));
  test::TestEngine engine;  // clears the log
  test::Installed<AudioSystem> audio;
  ASSERT_TRUE(audio->Open({.simulated = true}));
  AudioSource* source = nullptr;
  engine.Load([&](Scene& scene) { source = &scene.CreateObject("sfx").AddComponent<AudioSource>(); });

  ClipLibrary library;
  ASSERT_TRUE(library.Scan(dir.path));
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"bad", "good"}));
  source->clip = library.Get("bad");  // listed, not yet known to be bad
  // The second Play checks that a known failure is not logged again.
  for (int i = 0; i < 2; ++i) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
  }
  // The failed load has changed what the library answers: a name it listed after the scan now
  // gives null.
  EXPECT_EQ(library.Get("bad"), nullptr);
  EXPECT_EQ(library.LoadAll(), 1);
  // Still one line after two plays, a lookup and LoadAll.
  EXPECT_EQ(LinesContaining("Unable to load audio clip bad"), 1);

  // The same source must work again once it is given a good clip.
  source->clip = library.Get("good");
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace vz
