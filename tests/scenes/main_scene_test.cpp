/*
 * Drives the real main scene from outside, as a finger would, and checks what its components show,
 * play and record. Each test makes its own Soundboard, loads the scene, queues taps or scrolls and
 * moves the manual clock on with Frame and Run before reading any state. Tap runs only the frame
 * it lands in, so a test that needs a panel fully open, or a colour fully blended, has to run the
 * clock further first. Objects are looked up by name or path, so renaming one in the scene breaks
 * the tests that look for it.
 */
#include "scenes/main_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "content/content.h"
#include "content/label_lines.h"
#include "content/palette.h"
#include "favorites/favourite_handler.h"
#include "menus/header_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_style.h"
#include "scenes/ui_factory.h"
#include "tests/scenes/soundboard.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using test::Soundboard;

// An absent source or clip gives the empty string, so a sound that never started shows as a failed
// comparison instead of a null dereference.
std::string ClipName(const Ref<AudioSource>& source) { return source && source->clip ? source->clip->name() : ""; }

// The tolerance is about half of one byte step of a colour channel (1/255 is about 0.0039), so a
// blend that has settled passes while a channel one step off fails.
void ExpectColorNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 2e-3);
  EXPECT_NEAR(actual.g, expected.g, 2e-3);
  EXPECT_NEAR(actual.b, expected.b, 2e-3);
  EXPECT_NEAR(actual.a, expected.a, 2e-3);
}

// Compares each list with the catalog, index by index, so both the set of buttons and their order
// are held. The counts are written out, so adding or removing a catalog sound means changing them
// here too.
TEST(MainScene, EachListPanelHoldsItsCatalogSoundsAsButtonsNamedByKeyInCatalogOrder) {
  Soundboard b;
  b.Load();
  struct Case {
    const char* scrolling;
    int colourClass;
    std::size_t count;
  };
  const Case cases[] = {{"catchphrasesScrolling", 1, 100}, {"reactionsScrolling", 2, 79},
                        {"musicsScrolling", 3, 77},        {"italianScrolling", 4, 28},
                        {"therapyScrolling", 5, 56},       {"favoritesScrolling", 0, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrolling);
    GameObject& content = b.Find(c.scrolling);
    // The padlocked twins of the locked sounds stand among them.
    std::vector<const GameObject*> sounds;
    // Children whose names are not catalog keys drop out, and the rest keep their order, which is
    // what lets sounds[i] be paired with rows[i].
    for (const auto& child : content.children())
      if (Content::Current().catalog().Find(child->name)) sounds.push_back(child.get());
    // Class 0 is the favourites panel: its children are slots that take on a sound later, so only
    // their number is compared, with kSlots.
    if (c.colourClass == 0) {
      EXPECT_EQ(content.children().size(), static_cast<std::size_t>(FavouriteHandler::kSlots));
      continue;
    }
    // Ends the test on a wrong count, because the loop below indexes sounds up to c.count.
    ASSERT_EQ(sounds.size(), c.count);
    const auto rows = Content::Current().catalog().RowsOfClass(c.colourClass);
    const Palette::SoundColors& colors = Palette::OfClass(c.colourClass);
    for (std::size_t i = 0; i < c.count; ++i) {
      const GameObject& button = *sounds[i];
      ASSERT_EQ(button.name, rows[i]->key);
      EXPECT_NE(button.GetComponent<Button>(), nullptr);
      EXPECT_EQ(button.GetComponent<Button>()->colors.pressedColor, colors.pressed);
      const Text* label = button.GetComponentInChildren<Text>();
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text, LabelLines(rows[i]->label));
      EXPECT_EQ(label->fontSize, rows[i]->fontSize);
      EXPECT_EQ(label->color, colors.outline);
    }
  }
  // The loop above takes its expected text from LabelLines itself, so these two literals are what
  // pin the line breaks: "Learn To" shares a line while the longer words get their own.
  EXPECT_EQ(b.Find("reactions/epic").GetComponentInChildren<Text>()->text, "Epic");
  EXPECT_EQ(b.Find("catchphrases/learn_to_respect_the_bass").GetComponentInChildren<Text>()->text,
            "Learn To\nRespect\nThe\nBass");
}

// Walks all categories on one board, so each round also proves that the one before it left the
// menu usable.
TEST(MainScene, ATapOnEachCategoryOpensItsPanelInItsColoursAndBackReturnsToTheMainMenu) {
  Soundboard b;
  b.Load();
  HeaderManager& header = b.header();
  for (const MainSceneCategory& category : MainSceneCategories()) {
    SCOPED_TRACE(category.panel);
    GameObject& panel = b.Find(category.panel);
    ASSERT_FALSE(panel.activeSelf());
    b.Tap(b.Find(std::string("headerButtonContainer/") + category.button));
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(header.menuName->text, category.title);
    // The flag is up while the header blends to the new colours, so they are compared only after
    // the two seconds below, once it has dropped.
    EXPECT_TRUE(header.changeColor);
    // Of these two header buttons only the one the category itself names stays enabled; for a
    // category that names neither, both must be disabled.
    for (const Ref<Button>* other : {&header.catchphrasesButton, &header.gamesButton})
      EXPECT_EQ((*other)->enabled, *other == header.*category.buttonField);

    b.t.Run(2);
    EXPECT_FALSE(header.changeColor);
    ExpectColorNear(header.header->color, category.colors.header);
    ExpectColorNear(header.backgroundOverlay->color, category.colors.overlay);
    EXPECT_EQ(header.backgroundTop->sprite, Sprite::FromFile(category.background));
    ASSERT_TRUE(header.backButton->IsInteractable());  // the panel is all the way in

    // The back button must refuse further taps from the very frame it is used. The panel is gone
    // within a second, but the header colour is given two more seconds to settle before it is
    // compared.
    b.Tap(b.Find("headerObject/backButton"));
    EXPECT_FALSE(header.backButton->IsInteractable());
    b.t.Run(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(header.menuName->text, kMainMenuTitle);
    EXPECT_TRUE(header.catchphrasesButton->enabled && header.gamesButton->enabled);
    b.t.Run(2);
    ExpectColorNear(header.header->color, style::kMainMenu.header);
    EXPECT_EQ(header.backgroundTop->sprite, Sprite::FromFile(kMainMenuBackground));
  }
  // Every movement that was played by name exists on its animator.
  for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Taps the first and last visible sound of each list. The clip's name equals the button's, which
// is the catalog key, so one comparison proves the right sound was chosen.
TEST(MainScene, ATapOnASoundButtonPlaysItsClipOnItsSource) {
  Soundboard b;
  b.Load();
  struct Case {
    const char* button;  // category card
    const char* panel;
    int colourClass;
    bool music;
  };
  const Case cases[] = {{"catchphrasesButton", "catchphrases", 1, false}, {"reactionsButton", "reactions", 2, false},
                        {"musicsButton", "musics", 3, true},              {"italianButton", "italian", 4, false},
                        {"therapyButton", "therapyTime", 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    b.Tap(b.Find(std::string("headerButtonContainer/") + c.button));
    // Gives the panel time to move in, since a tap is aimed at the object's centre.
    b.t.Run(0.5);
    GameObject& viewport = b.Find(std::string(c.panel) + "/viewport");
    auto& scroll = *viewport.GetComponent<ScrollRect>();
    // The first sound, at the top, then the last one shown, at the bottom of the scrolled list.
    std::vector<const GameObject*> shown;
    // Hidden children are left out because they cannot be tapped, and names outside the catalog
    // because they have no clip to compare.
    for (const auto& child : scroll.content->children())
      if (child->activeSelf() && Content::Current().catalog().Find(child->name)) shown.push_back(child.get());
    for (bool last : {false, true}) {
      if (last) {
        // The end of a long list is in view only at the largest offset.
        scroll.ScrollTo(scroll.MaxScrollOffset());
        b.t.Frame();
      }
      const GameObject& button = *(last ? shown.back() : shown.front());
      b.Tap(button);
      // Music has a source of its own; the other four categories share the effects source.
      const Ref<AudioSource>& source = c.music ? b.sounds().musicSource : b.sounds().sfxSource;
      EXPECT_EQ(ClipName(source), button.name);
      EXPECT_TRUE(source->isPlaying()) << button.name;
    }
    // The category cards are on the main menu, so the next round can only start from there.
    b.Tap(b.Find("headerObject/backButton"));
    b.t.Run(1);
  }
}

TEST(MainScene, TheMusicPlayerShowsTheTitleAndItsButtonsStopPauseAndRepeat) {
  Soundboard b;
  b.Load();
  SoundManager& sounds = b.sounds();
  b.Tap(b.Find("musicsButton"));
  b.t.Run(0.5);
  // Nothing has been chosen yet, so there is nothing to stop; the button becomes usable once a
  // track runs.
  EXPECT_FALSE(sounds.stopButtonMusic->interactable);
  b.Tap(b.Find("musics/bass_review"));
  b.t.Frame();
  EXPECT_TRUE(b.Find("nowPlaying").activeInHierarchy());
  EXPECT_EQ(b.Get<Text>("musicName1").text, "Bass Review");
  EXPECT_EQ(b.Get<Text>("musicName3").text, "Bass Review");
  // The title moves left, so its x must fall as time passes.
  float before = sounds.text1->transform.position.x;
  b.t.Run(0.5);
  EXPECT_LT(sounds.text1->transform.position.x, before);  // the marquee runs
  EXPECT_TRUE(sounds.stopButtonMusic->interactable);

  // One button both pauses and resumes. Its icon shows what the next tap will do: play while
  // paused, pause while playing.
  b.Tap(b.Find("musics/pausePlayButtonMusic"));
  b.t.Frame();
  EXPECT_TRUE(sounds.pausedMusic);
  EXPECT_FALSE(sounds.musicSource->isPlaying());
  EXPECT_EQ(b.Get<Image>("pausePlayButtonImage").sprite, Sprite::FromFile(style::kIconPlay));
  b.Tap(b.Find("musics/pausePlayButtonMusic"));
  b.t.Frame();
  EXPECT_TRUE(sounds.musicSource->isPlaying());
  EXPECT_EQ(b.Get<Image>("pausePlayButtonImage").sprite, Sprite::FromFile(style::kIconPause));

  b.Tap(b.Find("musics/loopButtonMusic"));
  EXPECT_TRUE(sounds.loopedMusic);
  EXPECT_EQ(b.Get<Image>("loopButtonMusic").color, Color::Bytes(86, 97, 255));
  EXPECT_EQ(b.Get<Image>("loopButtonMusicIcon").color, Color::White());

  // The strip must vanish in the same frame as the stop, since no time is run between the tap and
  // the checks.
  b.Tap(b.Find("musics/stopButtonMusic"));
  EXPECT_FALSE(sounds.musicSource->isPlaying());
  EXPECT_FALSE(b.Find("nowPlaying").activeInHierarchy());
}

// The strip's caption tells a paused track from a playing one.
TEST(MainScene, TheNowPlayingCaptionSaysPausedWhileTheTrackIsPaused) {
  Soundboard b;
  b.Load();
  b.Tap(b.Find("musicsButton"));
  b.t.Run(0.5);
  Text& caption = b.Get<Text>("nowPlayingCaption");
  struct Step {
    const char* tap;
    const char* caption;
  };
  // The steps build on each other and cannot be reordered: the fourth leaves the player paused, so
  // the fifth shows that choosing another track clears the pause.
  const Step steps[] = {{"musics/pokemon", "NOW PLAYING"},
                        {"musics/pausePlayButtonMusic", "PAUSED"},
                        {"musics/pausePlayButtonMusic", "NOW PLAYING"},
                        {"musics/pausePlayButtonMusic", "PAUSED"},
                        {"musics/bass_review", "NOW PLAYING"}};  // a new track plays from unpaused
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tap);
    b.Tap(b.Find(step.tap));
    EXPECT_EQ(caption.text, step.caption);
  }
}

TEST(MainScene, TheWelcomeSoundGreetsAtStartAndTheRandomButtonPlaysAnEffect) {
  Soundboard b;
  b.Load();
  EXPECT_EQ(ClipName(b.sounds().sfxSource), "welcome_soundboard");
  EXPECT_TRUE(b.sounds().sfxSource->isPlaying());

  // Silences the welcome sound first, so that a playing source afterwards can only be the random
  // button's work.
  b.sounds().sfxSource->Stop();
  b.Tap(b.Find("randomButton"));
  const std::string played = ClipName(b.sounds().sfxSource);
  EXPECT_TRUE(b.sounds().audioClips.contains(played)) << played;
  EXPECT_TRUE(b.sounds().sfxSource->isPlaying());
}

TEST(MainScene, TheChristmasSongsAreTheMusicButtonsOfTheListAndShowOnlyInTheirWindow) {
  const std::set<std::string> songs = {"jingle_bass", "silent_slap", "frosty_frets", "sleigh_slap", "snowy_groove"};
  // One date inside the window and one outside it, each on a fresh board because the date is given
  // at construction.
  for (auto [date, shown] : {std::pair{DateTime{2026, 12, 24, 9, 0, 0}, true}, {DateTime{2026, 3, 14, 9, 0, 0}, false}}) {
    SCOPED_TRACE(shown);
    Soundboard b(date);
    b.Load();
    std::set<std::string> wired;
    for (const Ref<GameObject>& song : b.sounds().xmasSongs) {
      ASSERT_TRUE(song);
      EXPECT_EQ(song->parent()->name, "musicsScrolling");
      // Asks for the song's own flag, because the Musics panel around it is still closed and
      // activeInHierarchy would be false on either date.
      EXPECT_EQ(song->activeSelf(), shown);
      wired.insert(song->name);
    }
    EXPECT_EQ(wired, songs);
  }
}

// A card counts what its list shows, from the frame that first shows the menu: out of season the
// Musics card leaves the hidden Christmas songs out.
TEST(MainScene, EachSoundCardCountsTheButtonsItsListShows) {
  for (auto [date, christmas] : {std::pair{DateTime{2026, 12, 24, 9, 0, 0}, true}, {DateTime{2026, 3, 14, 9, 0, 0}, false}}) {
    SCOPED_TRACE(christmas ? "at Christmas" : "out of season");
    Soundboard b(date);
    // Loads directly instead of through Load, which would run four frames and miss the first one
    // checked here.
    SceneManager::LoadScene("MainScene");
    for (int frame = 1; frame <= 2; ++frame) {
      SCOPED_TRACE(frame == 1 ? "the frame of the switch" : "once started");
      b.t.Frame();
      for (const MainSceneCategory& category : MainSceneCategories()) {
        // Cards of class 0 stand for no catalog sounds, so they have no count to compare.
        if (category.colourClass == 0) continue;
        SCOPED_TRACE(category.panel);
        std::size_t shown = 0;
        for (const auto& button : b.Find(category.scrolling).children()) shown += button->activeSelf();
        // With the 77 music rows and five Christmas songs expected by the tests above, Musics
        // shows 77 - 1 = 76 at Christmas and 77 - 5 - 1 = 71 out of season; Reactions shows 79 - 1
        // = 78 on both dates.
        std::size_t expected = Content::Current().catalog().RowsOfClass(category.colourClass).size();
        if (category.colourClass == kMusicsColourClass && !christmas)
          expected -= Content::Current().christmasSongs().keys().size();
        // The invite reward's sounds wait hidden for the invite; in Catchphrases its gift stands
        // in the first one's place.
        if (category.colourClass == 2 || category.colourClass == 3) --expected;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(b.Get<Text>(std::string(category.button) + "/subtitle").text, std::to_string(expected) + " sounds");
      }
    }
  }
}

TEST(MainScene, ScrollingAListDownRaisesTheHeaderAndBackAtTheTopLowersIt) {
  Soundboard b;
  b.Load();
  b.Tap(b.Find("catchphrasesButton"));
  b.t.Run(0.5);
  Animator& headerMotion = b.Get<Animator>("headerObject");
  auto& scroll = b.Get<ScrollRect>("catchphrases/viewport");
  // The way down goes through the input queue, as a user's scroll does, while the way back sets
  // the offset directly; the header has to follow both within one frame.
  b.t.engine().input().QueueScroll({540, 1200, 600});
  b.t.Frame();
  EXPECT_GT(scroll.ScrollOffset(), 469);
  EXPECT_TRUE(b.header().scrolledCatchphrases);
  EXPECT_EQ(headerMotion.CurrentStateName(), "header_move_up");
  b.t.Run(0.5);
  // Y grows downwards, so a raised header has a negative y.
  EXPECT_LT(b.Find("headerObject").transform.position.y, -style::kHeaderHeight);

  scroll.ScrollTo(0);
  b.t.Frame();
  EXPECT_FALSE(b.header().scrolledCatchphrases);
  EXPECT_EQ(headerMotion.CurrentStateName(), "header_move_down");
}

// The games sheet closes as sheets do: a tap on its shade goes back to the main menu, a tap on the
// sheet itself does not.
TEST(MainScene, ATapOnTheGamesSheetsShadeClosesItAndATapOnTheSheetDoesNot) {
  Soundboard b;
  b.Load();
  b.Tap(b.Find("headerButtonContainer/gamesButton"));
  b.t.Run(1);
  ASSERT_TRUE(b.header().backButton->IsInteractable());
  // Measured after the second above, when the sheet has come to rest; the tap points are derived
  // from it.
  const Rect sheet = Layout::WorldRect(b.Find("games/sheet"));
  struct Case {
    const char* where;
    Vec2 at;
    bool closes;
  };
  // The tap that must not close comes first, since the second needs the sheet still open. The
  // shade point lies halfway between the header's lower edge and the sheet's top, clear of both.
  const Case cases[] = {{"on the sheet, beside its rows", {sheet.x + 20, sheet.y + 20}, false},
                        {"on the shade above the sheet", {540, (style::kHeaderHeight + sheet.y) / 2}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_TRUE(c.at.y < sheet.y || sheet.Contains(c.at));
    // Queued by hand because Tap can only aim at an object's centre; down and up at one point in
    // one frame make a tap.
    b.t.engine().input().QueuePointer({PointerPhase::Down, c.at.x, c.at.y, 1});
    b.t.engine().input().QueuePointer({PointerPhase::Up, c.at.x, c.at.y, 1});
    b.t.Frame();
    b.t.Run(1);
    EXPECT_EQ(b.Find("games").activeSelf(), !c.closes);
    EXPECT_EQ(b.header().menuName->text, c.closes ? kMainMenuTitle : "Games");
  }
  EXPECT_TRUE(b.header().gamesButton->enabled);
}

TEST(MainScene, TheHeaderMarksWhenSoundsPlayToNoDevice) {
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "simulated on purpose" : "no device could open");
    Soundboard b;
    if (!device) {
      ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
      // Opens the audio again in place of the simulated one from the constructor. Open still
      // succeeds without a device, and the variable is cleared at once so that later tests do not
      // inherit it.
      ASSERT_TRUE(b.audio->Open({}));
      ::unsetenv("SDL_AUDIODRIVER");
    }
    b.Load();
    GameObject& mark = b.Find("headerObject/noSoundDeviceMark");
    EXPECT_EQ(mark.activeInHierarchy(), !device);
    EXPECT_EQ(b.Get<Text>("headerObject/noSoundDeviceMark/label").text, "No sound device");
    EXPECT_FALSE(mark.GetComponent<Image>()->raycastTarget) << "taps go through to the header";
  }
}

TEST(MainScene, TheAsynchronousLoadReportsProgressOverSeveralFrames) {
  Soundboard b;
  auto operation = SceneManager::LoadSceneAsync("MainScene");
  std::vector<float> progress;
  // The bound of 100 frames turns a load that never finishes into a failure instead of a hang.
  for (int frame = 0; frame < 100 && !operation->isDone(); ++frame) {
    b.t.Frame();
    progress.push_back(operation->progress());
  }
  ASSERT_TRUE(operation->isDone());
  // A set, so repeated values count once: progress of 0, 0.3, 0.3, 0.6, 1 leaves two steps, just
  // enough to pass.
  std::set<float> between;
  for (float p : progress)
    if (p > 0 && p < 1) between.insert(p);
  EXPECT_GE(between.size(), 2u);  // the bar moves in steps, not from empty to full at once
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
}

TEST(MainScene, TheMemesHiddenCreatorButtonUnlocksEpicLowAndLeavesThroughItsExitAnimation) {
  Soundboard b;
  b.Load();
  b.Tap(b.Find("memesButton"));
  b.t.Run(1);
  GameObject& secret = b.Find("secretVosko");
  ASSERT_FALSE(secret.activeSelf());
  secret.SetActive(true);  // as the memes feed pops it up
  b.t.Frame();
  // A single tap has to do everything checked next: open the balloon, play the sound, set the
  // record and swap the padlocked twin for the real button. Only the leaving takes time, hence the
  // second run below.
  b.Tap(secret);
  EXPECT_TRUE(b.Find("speechBalloon").activeSelf());
  EXPECT_EQ(ClipName(b.sounds().sfxSource), "epic_low");
  EXPECT_EQ(b.Get<PlayerPrefsManager>("saveDataManager").secretMemeVosko, 1);
  EXPECT_TRUE(b.Find("reactions/epic_low").activeSelf());
  EXPECT_FALSE(b.Find("reactions/locked3").activeSelf());
  b.t.Run(1);
  EXPECT_FALSE(secret.activeSelf());
  EXPECT_FALSE(b.Find("speechBalloon").activeSelf());
}

TEST(MainScene, AFavouriteSlotTakesTheLookOfItsSoundsButton) {
  Soundboard b;
  b.Load();
  auto& favorites = b.Get<FavouriteHandler>("favoriteHandler");
  // The first favourite fills slot1 and leaves slot2 hidden. The colours are compared with the
  // Reactions button itself, so the test holds if the palette changes.
  favorites.AddOrRemoveFavorites("epic");
  b.t.Frame();
  GameObject& slot = b.Find("favorites/slot1");
  const GameObject& button = b.Find("reactions/epic");
  EXPECT_TRUE(slot.activeSelf());
  EXPECT_EQ(slot.GetComponent<Image>()->color, button.GetComponent<Image>()->color);
  EXPECT_EQ(slot.GetComponentInChildren<Text>()->color, button.GetComponentInChildren<Text>()->color);
  EXPECT_EQ(slot.GetComponent<Button>()->colors.pressedColor, button.GetComponent<Button>()->colors.pressedColor);
  EXPECT_EQ(slot.GetComponentInChildren<Text>()->text, "Epic");
  EXPECT_FALSE(b.Find("favorites/slot2").activeSelf());
}

}  // namespace
}  // namespace vz
