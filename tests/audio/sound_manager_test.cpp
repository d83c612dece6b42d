/*
 * Drives SoundManager in a small scene, on a manual clock with simulated audio, and checks what
 * sounds and what the music player shows. The fixture writes short clips into a temporary assets
 * folder; Build then creates the objects, wires them to the manager and runs the frame in which it
 * starts. Tests call the manager as the buttons would, advance the clock with engine.Frame, and
 * read the result through Board. Sources react at once, while much of the player's display follows
 * in the next frame, so the place of the Frame calls is part of what is tested.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "content/content.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_folders.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/storage/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/audio/clip_folder.h"
#include "tests/online/recording_games_service.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

const Sprite kPauseIcon = Sprite::FromFile("Pictures/icon_pause.png");
const Sprite kPlayIcon = Sprite::FromFile("Pictures/icon_play.png");

// What the user sees of the music player.
struct PlayerView {
  bool stopEnabled = false;
  bool pauseEnabled = false;
  std::string icon;
  bool strip = false;
  std::string title;
  std::string source;  // "playing", "paused" or "stopped"
  // Compares all members, so one EXPECT_EQ checks the whole player at once.
  friend bool operator==(const PlayerView&, const PlayerView&) = default;
  // Lets a failed EXPECT_EQ print both views in words instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const PlayerView& v) {
    return out << "{stop " << v.stopEnabled << ", pause " << v.pauseEnabled << ", icon " << v.icon << ", strip "
               << v.strip << ", title \"" << v.title << "\", " << v.source << "}";
  }
};

// Reads kPauseIcon, so it must stay below it: constants of one source file are initialized from
// top to bottom.
const PlayerView kIdle{false, false, kPauseIcon.path, false, "", "stopped"};

// The pieces of a soundboard scene as the screen layout wires them.
struct Board {
  // The pointers do not own anything; the objects belong to the scene that Build loads.
  SoundManager* manager = nullptr;
  AudioSource* sfx = nullptr;
  AudioSource* music = nullptr;
  AudioSource* game = nullptr;
  Button* stop = nullptr;
  Button* pause = nullptr;
  Button* loop = nullptr;
  Image* pauseImage = nullptr;
  // loopImage sits on the button itself and loopIcon on its child. They are tinted in different
  // colours.
  Image* loopImage = nullptr;
  Image* loopIcon = nullptr;
  std::array<Text*, 3> names{};
  std::array<GameObject*, 3> texts{};
  GameObject* nowPlaying = nullptr;
  PlayerPrefsManager* record = nullptr;
  std::vector<GameObject*> xmas;

  // Folds the three scrolling labels into one title. If they disagree, the title becomes a marker
  // text that matches no expected view.
  PlayerView View() const {
    bool same = names[0]->text == names[1]->text && names[1]->text == names[2]->text;
    std::string source = music->isPlaying() ? "playing" : music->isPaused() ? "paused" : "stopped";
    return {stop->interactable, pause->interactable, pauseImage->sprite.path, nowPlaying->activeSelf(),
            same ? names[0]->text : "<labels differ>", source};
  }
  // An empty name means that nothing sounds, so the last clip still set on a stopped source does
  // not count.
  std::string PlayingEffect() const { return sfx->isPlaying() && sfx->clip ? sfx->clip->name() : ""; }
  std::string PlayingMusic() const { return music->isPlaying() && music->clip ? music->clip->name() : ""; }
  float X(int i) const { return texts[i]->transform.position.x; }
};

// SoundManager in a scene on the manual clock, over a small clip folder of its own: effects of
// 1 s and tracks of 2 s, with the app's real title table.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the folder is replaced, as Paths holds it for the whole process.
    savedAssets = Paths::AssetsDir();
    // Simulated output needs no sound device, and playback moves on with the engine's frames.
    ASSERT_TRUE(audio->Open({.simulated = true}));
    auto sounds = dir.path / "assets" / "Audio" / "Sounds";
    auto musics = dir.path / "assets" / "Audio" / "Musics";
    std::filesystem::create_directories(sounds);
    std::filesystem::create_directories(musics);
    // Written out of alphabetical order on purpose, so a sorted listing has to come from the code
    // under test.
    for (const char* key : {"echo", "alpha", "delta", "bravo", "welcome_soundboard", "charlie"})
      test::WriteWav(sounds / (std::string(key) + ".wav"), 1.0);
    for (const char* key : {"pokemon", "bass_review", "no_talk_only_bass"})
      test::WriteWav(musics / (std::string(key) + ".wav"), 2.0);
    Paths::SetAssetsDir(dir.path / "assets");
    Paths::SetDataDir(dir.path / "data");
  }
  // Without this, the next test would load its Content from a folder that belonged to this one.
  void TearDown() override { Paths::SetAssetsDir(savedAssets); }

  // Builds the scene and runs the frame in which SoundManager starts.
  Board Build(const std::string& sceneName = "MainScene") {
    Board b;
    engine.Load(
        [&](Scene& scene) {
          b.record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
          GameObject& root = scene.CreateObject("SoundManager");
          b.manager = &root.AddComponent<SoundManager>();
          b.sfx = &root.AddChild("sfxSource").AddComponent<AudioSource>();
          b.music = &root.AddChild("musicSource").AddComponent<AudioSource>();
          b.game = &root.AddChild("gameMusic").AddComponent<AudioSource>();
          // Creates a button with an image on the same object and hands the image back through the
          // reference.
          auto button = [&](const char* name, Image*& image) -> Button& {
            GameObject& object = scene.CreateObject(name);
            image = &object.AddComponent<Image>();
            return object.AddComponent<Button>();
          };
          Image* stopImage = nullptr;
          b.stop = &button("stopButtonMusic", stopImage);
          b.pause = &button("pausePlayButtonMusic", b.pauseImage);
          b.loop = &button("loopButtonMusic", b.loopImage);
          b.loopIcon = &b.loop->gameObject().AddChild("icon").AddComponent<Image>();
          b.pauseImage->sprite = kPauseIcon;
          b.nowPlaying = &scene.CreateObject("nowPlaying");
          b.nowPlaying->SetActive(false);
          for (int i = 0; i < 3; ++i) {
            b.texts[i] = &b.nowPlaying->AddChild("text" + std::to_string(i + 1));
            // The labels start at x 0, 10 and 20. Height 7 and depth 3 are not zero, so the tests
            // can tell that scrolling keeps the one and clears the other.
            b.texts[i]->transform.position = {10.0f * i, 7, 3};
            b.names[i] = &b.texts[i]->AddComponent<Text>();
          }
          for (int i = 0; i < 2; ++i) {
            b.xmas.push_back(&scene.CreateObject("xmas" + std::to_string(i)));
            b.xmas.back()->SetActive(i == 0);  // one starts shown, one hidden
          }

          // The wiring is done while the scene loads, before the frame below, because the manager
          // reads these members when it starts.
          SoundManager& m = *b.manager;
          m.sfxSource = b.sfx;
          m.musicSource = b.music;
          m.gameMusic = b.game;
          m.stopButtonMusic = b.stop;
          m.pausePlayButtonMusic = b.pause;
          m.loopButtonMusic = b.loop;
          m.stopButtonImage = stopImage;
          m.pausePlayButtonImage = b.pauseImage;
          m.loopButtonMusicIcon = b.loopIcon;
          m.musicName1 = b.names[0];
          m.musicName2 = b.names[1];
          m.musicName3 = b.names[2];
          m.text1 = b.texts[0];
          m.text2 = b.texts[1];
          m.text3 = b.texts[2];
          m.nowPlaying = b.nowPlaying;
          m.pauseSound = kPauseIcon;
          m.playSound = kPlayIcon;
          m.saveDataManager = b.record;
          for (auto* song : b.xmas) m.xmasSongs.push_back(song);
        },
        sceneName);
    engine.Frame();
    return b;
  }

  // Declared before the engine and audio, so it is destroyed after them and the clip files stay in
  // place while they exist.
  test::TempDir dir;
  std::filesystem::path savedAssets;
  test::TestEngine engine;
  test::Installed<AudioSystem> audio;
  test::Installed<ClipFolders> folders;
  // Member initializers run before SetUp, so this loads the app's real titles while the clips come
  // from the temporary folder. Loaded any later, it would look for the titles among the test's
  // files.
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
};

TEST_F(SoundManagerTest, StartListsBothFoldersByKeyInNameOrder) {
  Board b = Build();
  std::vector<std::string> effects, musics;
  for (const auto& [key, clip] : b.manager->audioClips) {
    effects.push_back(key);
    EXPECT_EQ(clip->name(), key);
  }
  for (const auto& [key, clip] : b.manager->audioMusics) {
    musics.push_back(key);
    EXPECT_EQ(clip->name(), key);
  }
  EXPECT_EQ(effects, (std::vector<std::string>{"alpha", "bravo", "charlie", "delta", "echo", "welcome_soundboard"}));
  EXPECT_EQ(musics, (std::vector<std::string>{"bass_review", "no_talk_only_bass", "pokemon"}));
  EXPECT_EQ(b.manager->sceneName, "MainScene");
  EXPECT_FALSE(b.manager->musicIsPlaying);
  // The start positions are taken from the layout: 10.0f * 1 for the second label and 10.0f * 2
  // for the third.
  EXPECT_EQ(b.manager->startPosText2X, 10.0f);
  EXPECT_EQ(b.manager->startPosText3X, 20.0f);
}

TEST_F(SoundManagerTest, ALaterSceneSharesTheListedClipsUnlessTheFolderChanged) {
  Board first = Build();
  auto alpha = first.manager->audioClips.at("alpha");
  Board second = Build("MainScene2");
  EXPECT_EQ(second.manager->audioClips.at("alpha"), alpha);  // the same clip, decoded once

  // One more file makes the next scene list the folder again: six effects become seven.
  test::WriteWav(dir.path / "assets" / "Audio" / "Sounds" / "foxtrot.wav", 1.0);
  Board third = Build("MainScene3");
  EXPECT_TRUE(third.manager->audioClips.contains("foxtrot"));
  EXPECT_EQ(third.manager->audioClips.size(), 7u);
}

TEST_F(SoundManagerTest, TheAppsClipFoldersListEveryEffectAndTrack) {
  // Undoes the switch made in SetUp, so that Build lists the app's own folders. The counts below
  // must change along with the files there.
  Paths::SetAssetsDir(savedAssets);
  Board b = Build();
  EXPECT_EQ(b.manager->audioClips.size(), 264u);
  EXPECT_EQ(b.manager->audioMusics.size(), 77u);
  EXPECT_TRUE(b.manager->audioClips.contains("welcome_soundboard"));
  EXPECT_TRUE(b.manager->audioMusics.contains("no_talk_only_bass"));
}

TEST_F(SoundManagerTest, ChristmasButtonsShowFrom21DecemberTo6JanuaryDecidedAtStart) {
  struct Case {
    int month, day;
    bool shown;
  };
  // Has the days on both sides of each boundary, and the turn of the year in between.
  const Case cases[] = {{12, 20, false}, {12, 21, true}, {12, 31, true}, {1, 1, true}, {1, 6, true}, {1, 7, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month));
    // The comparison adds 1 for January, so those cases fall in 2026, right after the December of
    // 2025.
    engine.engine().SetLocalDate({2025 + (c.month == 1), c.month, c.day, 23, 59, 0});
    Board b = Build("Xmas" + std::to_string(++n));
    for (auto* song : b.xmas) EXPECT_EQ(song->activeSelf(), c.shown);
    // From 23:59:00, 120 s lead to 00:01 on the next day. The buttons of 20 December stay hidden
    // although it is now the 21st, and those of 6 January stay shown.
    engine.Frame(120);  // past midnight: decided once, at start
    for (auto* song : b.xmas) EXPECT_EQ(song->activeSelf(), c.shown);
  }
}

TEST_F(SoundManagerTest, ASecondEffectCutsOffTheFirstWhileMusicPlaysOn) {
  Board b = Build();
  b.manager->PlayBoardMusic("bass_review");
  // Set by hand, so the check below shows that PlaySFX clears it. A looping effect would never
  // end.
  b.sfx->loop = true;
  b.manager->PlaySFX("alpha");
  EXPECT_FALSE(b.sfx->loop);
  EXPECT_EQ(b.PlayingEffect(), "alpha");
  engine.Frame(0.5);
  b.manager->PlaySFX("bravo");
  engine.Frame(0.25);
  EXPECT_EQ(b.PlayingEffect(), "bravo");
  // Had bravo carried on from alpha's position, the time would be 0.75.
  EXPECT_NEAR(b.sfx->time(), 0.25, 0.01);  // from its own start, not alpha's
  EXPECT_EQ(b.PlayingMusic(), "bass_review");
  // The music has run through both frames, 0.5 + 0.25, untouched by the change of effect.
  EXPECT_NEAR(b.music->time(), 0.75, 0.01);
}

// How many of the scene's effect sources sound now (sfxSource and those made for overlapping).
int EffectsSounding(const Board& b) {
  std::vector<AudioSource*> sources;
  // Finds the extra sources only because they are made on or below the object of sfxSource.
  b.sfx->gameObject().GetComponentsInChildren(sources);
  int sounding = 0;
  for (AudioSource* source : sources) sounding += source->isPlaying();
  return sounding;
}

TEST_F(SoundManagerTest, WithOverlapEffectsSoundTogetherUpToEightTheOldestGivingWay) {
  Board b = Build();
  b.manager->overlapEffects = true;
  // The clips last 1 s and start 0.1 s apart, so after 0.3 s none has ended by itself.
  for (const char* key : {"alpha", "bravo", "charlie"}) {
    b.manager->PlaySFX(key);
    engine.Frame(0.1);
  }
  EXPECT_EQ(EffectsSounding(b), 3) << "none cut another off";
  // Makes ten requests with the three above, all within the length of a clip. The total has to
  // stay above the limit, or no effect would need to give way.
  for (int i = 0; i < 7; ++i) b.manager->PlaySFX("delta");
  EXPECT_EQ(EffectsSounding(b), SoundManager::kOverlappingEffects);
  b.manager->PlaySFX("no_such_key");
  EXPECT_EQ(EffectsSounding(b), SoundManager::kOverlappingEffects) << "a key without a clip silences nothing here";

  b.manager->overlapEffects = false;  // as it always was: the next one cuts sfxSource's off
  b.manager->PlaySFX("echo");
  EXPECT_EQ(b.PlayingEffect(), "echo");
}

TEST_F(SoundManagerTest, StopAllSoundsFadesEveryEffectAndTheMusicAndLeavesThePlayerIdle) {
  Board b = Build();
  b.manager->overlapEffects = true;
  b.manager->PlayBoardMusic("bass_review");
  b.manager->PlaySFX("alpha");
  b.manager->PlaySFX("bravo");
  engine.Frame(0.1);
  ASSERT_EQ(EffectsSounding(b), 2);
  b.manager->StopAllSounds();
  EXPECT_EQ(EffectsSounding(b), 0);
  EXPECT_EQ(b.PlayingMusic(), "");
  // The buttons and labels are brought up to date in the next frame, so the view is read only
  // after one.
  engine.Frame();
  EXPECT_EQ(b.View(), kIdle);
  // Two floats for each of the 1000 frames, filled with 1 so that samples left unwritten cannot
  // pass for silence. Index 0 is the first frame and 2 * 999 the last.
  std::vector<float> out(2 * 1000, 1.0f);
  audio->Render(out.data(), 1000);
  EXPECT_GT(out[0], 0.0f) << "faded, not cut";
  EXPECT_EQ(out[2 * 999], 0.0f) << "within a short ramp";
  // The fade must not work by turning down the whole group, or the next track would start silent.
  EXPECT_EQ(audio->groupVolume(SoundManager::kMusicGroup), 1.0f);
  EXPECT_EQ(b.music->group, SoundManager::kMusicGroup) << "the music follows the music volume";
  EXPECT_EQ(b.sfx->group, SoundManager::kEffectsGroup);
}

TEST_F(SoundManagerTest, AKeyWithoutAClipStopsTheEffectAndPlaysNothing) {
  Board b = Build();
  b.manager->PlaySFX("alpha");
  b.manager->PlaySFX("no_such_key");
  EXPECT_EQ(b.PlayingEffect(), "");
  // The failed lookup must not add an entry, as operator[] on a map would. An empty entry would
  // also become a candidate for the random sound.
  EXPECT_FALSE(b.manager->audioClips.contains("no_such_key"));
  b.manager->StartupSound();
  EXPECT_EQ(b.PlayingEffect(), "welcome_soundboard");
}

TEST_F(SoundManagerTest, RandomSoundPlaysTheEffectAtAUniformlyDrawnIndex) {
  Board b = Build();
  const auto& clips = b.manager->audioClips;
  const int count = static_cast<int>(clips.size());
  // The seed is set twice: first to note the indices in advance, then to let PlayRandomSound draw
  // the same ones. This holds only while it draws exactly once per call over the same range; a
  // further draw would shift all that follow.
  Random::InitState(2024);
  std::vector<int> drawn;
  for (int i = 0; i < 300; ++i) drawn.push_back(Random::Range(0, count));

  Random::InitState(2024);
  std::set<int> reached;
  for (int index : drawn) {
    b.manager->PlayRandomSound();
    // The index counts through the clips in key order, so index 0 is "alpha" here.
    ASSERT_EQ(b.PlayingEffect(), std::next(clips.begin(), index)->first);
    EXPECT_FALSE(b.manager->randomButtonIsSelected);  // the mark lives for its one request
    reached.insert(index);
  }
  // 300 draws over six clips are plenty to reach each of them, the first and the last included.
  EXPECT_EQ(reached.size(), clips.size());
}

TEST_F(SoundManagerTest, MusicPlayerShowsEachStateInTheNextFrame) {
  Board b = Build();
  SoundManager& m = *b.manager;
  struct Step {
    const char* what;
    std::function<void()> act;
    PlayerView after;
  };
  const PlayerView playing{true, true, kPauseIcon.path, true, "Bass Review", "playing"};
  const PlayerView paused{true, true, kPlayIcon.path, true, "Bass Review", "paused"};
  // The steps run on one board, each from the state the previous one left, so their order matters.
  // A key missing from the title table is shown as it is, and one without a clip ends the track
  // that was playing.
  const Step steps[] = {
      {"start", [] {}, kIdle},
      {"play", [&] { m.PlayBoardMusic("bass_review"); }, playing},
      {"pause", [&] { m.PauseAndPlayMusic(); }, paused},
      {"resume", [&] { m.PauseAndPlayMusic(); }, playing},
      {"pause again", [&] { m.PauseAndPlayMusic(); }, paused},
      {"stop while paused", [&] { m.StopMusic(); }, kIdle},
      {"a key without a title", [&] { m.PlayBoardMusic("no_talk_only_bass"); },
       {true, true, kPauseIcon.path, true, "no_talk_only_bass", "playing"}},
      {"a key without a clip", [&] { m.PlayBoardMusic("no_such_track"); }, kIdle},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    engine.Frame();
    EXPECT_EQ(b.View(), step.after);
    // musicIsPlaying goes with the strip, not with the sound: it stays true while the track is
    // paused, and pausedMusic tells the two apart.
    EXPECT_EQ(m.musicIsPlaying, step.after.strip);
    EXPECT_EQ(m.pausedMusic, step.after.source == "paused");
  }
}

TEST_F(SoundManagerTest, StopShowsThePauseIconAtOnceAndSilencesTheEffectToo) {
  Board b = Build();
  b.manager->PlayBoardMusic("bass_review");
  b.manager->PauseAndPlayMusic();
  // Brings up the play icon of the paused state. Without this frame the pause icon would still be
  // there, and the check after StopMusic would prove nothing.
  engine.Frame();
  b.manager->PlaySFX("alpha");
  b.manager->StopMusic();
  // No frame has run since StopMusic, so all of these checks show its immediate effect.
  EXPECT_EQ(b.pauseImage->sprite, kPauseIcon);
  EXPECT_EQ(b.PlayingEffect(), "");
  EXPECT_EQ(b.PlayingMusic(), "");
  EXPECT_FALSE(b.manager->pausedMusic);
  EXPECT_FALSE(b.nowPlaying->activeSelf());
  EXPECT_EQ(b.names[2]->text, "");
}

TEST_F(SoundManagerTest, ATrackThatEndsWithoutRepeatShowsIdleInTheNextFrame) {
  Board b = Build();
  b.manager->PlayBoardMusic("pokemon");
  engine.Frame(1.0);
  // Brings the track to 1.99 of its 2 s, still playing. The 0.02 s after that pass the end, and
  // the same frame must already show the idle player.
  engine.Frame(0.99);
  EXPECT_EQ(b.View(), (PlayerView{true, true, kPauseIcon.path, true, "Pokémon", "playing"}));
  engine.Frame(0.02);
  EXPECT_EQ(b.View(), kIdle);
  EXPECT_FALSE(b.manager->musicIsPlaying);
}

TEST_F(SoundManagerTest, RepeatSurvivesTrackChangesAndStopsUntilSwitchedOff) {
  Board b = Build();
  SoundManager& m = *b.manager;
  // LoopMusic is a switch, and it is used here before any track has started. The setting belongs
  // to the manager, which has to apply it to each track that follows.
  m.LoopMusic();
  for (const char* track : {"bass_review", "pokemon"}) {
    SCOPED_TRACE(track);
    m.PlayBoardMusic(track);
    EXPECT_TRUE(b.music->loop);
    // Three seconds for a track of two, so it can only still be playing if it started over.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0);  // past its 2 s
    EXPECT_EQ(b.PlayingMusic(), track);
    m.StopMusic();
    EXPECT_TRUE(m.loopedMusic);
  }
  m.PlayBoardMusic("bass_review");
  // The second call switches repeat off while the track plays, and the source must follow at once:
  // after 2.1 s the player is idle.
  m.LoopMusic();
  EXPECT_FALSE(b.music->loop);
  engine.Frame(1.0);
  engine.Frame(1.1);
  EXPECT_EQ(b.View(), kIdle);
}

TEST_F(SoundManagerTest, LoopMusicTintsItsButtonAndReportsTheAchievementBothWays) {
  Board b = Build();
  test::RecordingGamesService service;
  struct Case {
    bool on;
    Color button, icon;
  };
  // LoopMusic toggles, so the rows must stay in this order: the first call switches repeat on, the
  // second off.
  const Case cases[] = {{true, Color::Bytes(86, 97, 255, 255), Color::Bytes(255, 255, 255, 255)},
                        {false, Color::Bytes(255, 255, 255, 150), Color::Bytes(132, 132, 132, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    // Both traces of the achievement are wiped before each call, so switching off must report it
    // again just as switching on does.
    b.record->beatIt = false;
    service.requests.clear();
    b.manager->LoopMusic();
    EXPECT_EQ(b.manager->loopedMusic, c.on);
    EXPECT_EQ(b.loopImage->color, c.button);
    EXPECT_EQ(b.loopIcon->color, c.icon);
    EXPECT_TRUE(b.record->beatIt);
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].kind, "unlock");
    EXPECT_EQ(service.requests[0].id, "achievement_repeat_offender");
  }
}

TEST_F(SoundManagerTest, MarqueeMovesAtScrollingSpeedAndResetsWhenTheSecondCopyReachesTheFirstStart) {
  Board b = Build();
  b.manager->PlayBoardMusic("bass_review");
  // Keeps the track going: the eight frames below add up to 2 s, its full length, and without
  // repeat the strip would close before the labels got there.
  b.manager->LoopMusic();
  // Frames of 0.25 s at 5 units a second: 1.25 units a frame, so text2 (from 10) reaches 0 in 8.
  for (int frame = 1; frame <= 8; ++frame) {
    engine.Frame(0.25);
    SCOPED_TRACE(frame);
    for (int i = 0; i < 3; ++i) {
      // In frame 8 the second label is at 10 - 1.25 * 8 = 0, where the first one began. All three
      // have moved by the same distance, so the gaps of 10 remain.
      EXPECT_FLOAT_EQ(b.X(i), 10.0f * i - 1.25f * frame);
      EXPECT_EQ(b.texts[i]->transform.position.y, 7);
      EXPECT_EQ(b.texts[i]->transform.position.z, 0);
    }
  }
  engine.Frame(0.25);  // text2 is at text1's start: back to the start, no move this frame
  // Compared exactly, because the start positions are set again and not reached by adding steps.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.X(i), 10.0f * i);
  engine.Frame(0.25);
  EXPECT_FLOAT_EQ(b.X(0), -1.25f);
}

TEST_F(SoundManagerTest, MarqueeRunsOnlyInTheMainScene) {
  // The name decides: the scene is built as usual but is not called "MainScene".
  Board b = Build("Game");
  const float before = b.X(1);
  b.manager->PlayBoardMusic("bass_review");
  engine.Frame(0.25);
  EXPECT_EQ(b.X(1), before);
  // The music player itself does work in other scenes; only the scrolling is left out.
  EXPECT_TRUE(b.manager->musicIsPlaying);
}

TEST_F(SoundManagerTest, ASecondTrackChangesTheTitleWithoutMovingTheMarquee) {
  Board b = Build();
  b.manager->PlayBoardMusic("bass_review");
  for (int i = 0; i < 3; ++i) engine.Frame(0.25);
  const std::array<float, 3> before{b.X(0), b.X(1), b.X(2)};
  // Three frames of 1.25 units each.
  EXPECT_FLOAT_EQ(before[0], -3.75f);
  b.manager->PlayBoardMusic("pokemon");
  // Checked before any frame, so a reset made by the change of track could not hide behind the
  // next move. The frame after it goes on from -3.75 to -5.
  EXPECT_EQ((std::array<float, 3>{b.X(0), b.X(1), b.X(2)}), before);
  engine.Frame(0.25);
  EXPECT_FLOAT_EQ(b.X(0), -5.0f);
  EXPECT_EQ(b.View().title, "Pokémon");
  EXPECT_EQ(b.PlayingMusic(), "pokemon");
}

TEST_F(SoundManagerTest, ResetPutsTheTitlesAtTheirStartsKeepingHeight) {
  Board b = Build();
  // Places the labels well away from their start. The reset must restore x, keep the height of 12
  // and set the depth to 0.
  for (auto* text : b.texts) text->transform.position = {-40, 12, 5};
  b.manager->ResetSongNameScroller();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.texts[i]->transform.position, (Vec3{10.0f * i, 12, 0}));
}

TEST_F(SoundManagerTest, PlayFavoriteStartsTheMusicPlayerForAMusicKeyAndTheEffectOtherwise) {
  Board b = Build();
  struct Case {
    const char* key;
    const char* music;
    const char* effect;
  };
  for (const Case& c : {Case{"bass_review", "bass_review", ""}, Case{"alpha", "", "alpha"}}) {
    SCOPED_TRACE(c.key);
    // Silences both the music and the effect, so what the previous row started cannot count for
    // this one.
    b.manager->StopMusic();
    b.manager->PlayFavorite(c.key);
    EXPECT_EQ(b.PlayingMusic(), c.music);
    EXPECT_EQ(b.PlayingEffect(), c.effect);
    // An empty name in the table means that no music is expected, so musicIsPlaying must be false.
    EXPECT_EQ(b.manager->musicIsPlaying, *c.music != '\0');
  }
}

TEST_F(SoundManagerTest, SearchNameMapsKeysExactlyAndOthersToThemselves) {
  Board b = Build();
  using Title = std::optional<std::string>;
  // A capital letter or a trailing space is enough to miss the table, and the key then comes back
  // unchanged. An absent key stays absent and does not become an empty title.
  const std::pair<Title, Title> cases[] = {
      {"pokemon", "Pokémon"},     {"spooky_bass", "Spooy Bass"},   {"Pokemon", "Pokemon"},
      {"pokemon ", "pokemon "},   {"no_talk_only_bass", "no_talk_only_bass"},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [key, title] : cases) EXPECT_EQ(b.manager->SearchName(key), title) << key.value_or("(absent)");
}

TEST_F(SoundManagerTest, PlayGameMusicRestartsFromTheBeginning) {
  Board b = Build("Game");
  b.game->clip = b.manager->audioMusics.at("pokemon");
  b.game->Play();
  engine.Frame(0.5);
  b.manager->PlayGameMusic();
  engine.Frame(0.25);
  EXPECT_TRUE(b.game->isPlaying());
  // Carrying on from the first Play would give 0.75 instead.
  EXPECT_NEAR(b.game->time(), 0.25, 0.01);
}

// Stands in for the favourites and share modes: answers as told and notes what it was asked.
struct RecordingRoute {
  explicit RecordingRoute(bool answer) : handles(answer) {}
  bool handles;
  std::vector<std::string> asked;  // "key music|effect", and "random" while the random mark is set
  // The returned function points back to this object, so the RecordingRoute must live as long as
  // requests can reach it. The manager is needed to read the random mark at the moment of the
  // call.
  SoundManager::Route For(Ref<SoundManager> manager) {
    return [this, manager](const std::string& key, bool music) {
      asked.push_back(key + (music ? " music" : " effect") + (manager->randomButtonIsSelected ? " random" : ""));
      return handles;
    };
  }
};

TEST_F(SoundManagerTest, RoutesAreAskedInOrderAndTheFirstThatHandlesTheRequestEndsIt) {
  struct Case {
    const char* name;
    bool first, second;
    // Counted per request: 1 if the first route passes the request on, 0 if it ends it.
    std::size_t secondAsked;
    bool plays;
  };
  const Case cases[] = {
      {"neither handles", false, false, 1, true},
      {"the first handles", true, false, 0, false},
      {"the second handles", false, true, 1, false},
  };
  Board b = Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingRoute first(c.first), second(c.second);
    // Replaces the routes of the previous row before anything is asked, as those objects are gone
    // by now.
    b.manager->routes = {first.For(b.manager), second.For(b.manager)};
    // Clears what the previous row left sounding. Stopping asks no route, which is why exactly two
    // requests are expected below.
    b.manager->StopMusic();
    b.manager->PlaySFX("alpha");
    EXPECT_EQ(b.PlayingEffect(), c.plays ? "alpha" : "");
    b.manager->PlayBoardMusic("pokemon");
    EXPECT_EQ(b.PlayingMusic(), c.plays ? "pokemon" : "");
    EXPECT_EQ(b.manager->musicIsPlaying, c.plays) << "a handled music request leaves the player as it was";
    EXPECT_EQ(first.asked, (std::vector<std::string>{"alpha effect", "pokemon music"}));
    // Each row makes one effect and one music request, hence the factor of 2.
    EXPECT_EQ(second.asked.size(), 2 * c.secondAsked);
  }
}

TEST_F(SoundManagerTest, TheRandomMarkIsSeenByTheRoutesAndClearedWhateverTheyDecide) {
  Board b = Build();
  // The handled case comes first, while nothing has sounded yet, so an empty PlayingEffect means
  // that no effect was started.
  for (bool handles : {true, false}) {
    SCOPED_TRACE(handles);
    RecordingRoute route(handles);
    b.manager->routes = {route.For(b.manager)};
    b.manager->PlayRandomSound();
    ASSERT_EQ(route.asked.size(), 1u);
    // The key is drawn at random, so only the part after it can be checked.
    EXPECT_NE(route.asked[0].find(" effect random"), std::string::npos) << route.asked[0];
    EXPECT_FALSE(b.manager->randomButtonIsSelected);
    EXPECT_EQ(b.PlayingEffect().empty(), handles);
    b.manager->PlaySFX("bravo");
    EXPECT_EQ(route.asked.back(), "bravo effect") << "the mark covered only its own request";
  }
}

}  // namespace
}  // namespace vz
