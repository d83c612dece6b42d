#include "scenes/main_scene_music.h"

#include <string>

#include "audio/sound_manager.h"
#include "content/palette.h"
#include "menus/header_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/render/sprite.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_style.h"
#include "scenes/now_playing_caption.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr float kBarWidth = 1080 - 2 * style::kMargin;
constexpr float kStripWidth = kBarWidth - 2 * 40;
constexpr float kControl = 136;
// Reference units a second: a long title crosses the strip in about five seconds.
constexpr float kTitleSpeed = 180;

// A round control with its icon; the disc is the button's own image.
Button& Control(GameObject& bar, const char* name, float centreX, Color disc, const char* icon, Color iconColor,
                const char* iconName, Image*& iconImage) {
  Image& image = ui::Picture(bar, name, LayoutBox::Rect(centreX - kControl / 2, 156, kControl, kControl), disc,
                             style::kRound);
  Button& button = image.gameObject().AddComponent<Button>();
  button.targetGraphic = &image;
  button.colors.pressedColor = Color::Bytes(190, 196, 240);
  iconImage = &ui::Picture(image.gameObject(), iconName, LayoutBox::Fill(34, 34, 34, 34), iconColor, icon);
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  return button;
}

}  // namespace

void BuildMainSceneMusicPlayer(MainSceneBuild& build) {
  SoundManager& sounds = *build.soundManager;
  GameObject& musics = *build.headerManager->musics;

  Image& bar = parts::Card(musics, "musicPlayer",
                           LayoutBox{{0, 1}, {0, 1}, {style::kMargin, -style::kMusicPlayerHeight + 10},
                                     {style::kMargin + kBarWidth, -24}, {0.5f, 0.5f}});
  GameObject& player = bar.gameObject();

  // Shown until a track plays; the strip covers it then.
  ui::Label(player, "idleHint", LayoutBox::Rect(40, 30, kStripWidth, 110), "Pick a track to play it here", 38,
            Palette::kMutedInk);

  Image& strip = ui::Picture(player, "nowPlaying", LayoutBox::Rect(40, 26, kStripWidth, 120), style::kCard);
  strip.raycastTarget = false;
  GameObject& nowPlaying = strip.gameObject();
  Text& caption = ui::Label(nowPlaying, "nowPlayingCaption", LayoutBox::Rect(0, 0, kStripWidth, 40), "NOW PLAYING",
                            28, style::kMusics.header, TextAnchor::MiddleLeft);
  caption.fontStyle = FontStyle::Bold;
  auto& follower = nowPlaying.AddComponent<NowPlayingCaption>();
  follower.soundManager = &sounds;
  follower.caption = &caption;
  // The titles slide inside this window and are cut off at its edges. A scroll view that does not
  // scroll is what clips; switched off, it takes no taps either.
  GameObject& window = ui::Panel(nowPlaying, "titleWindow", LayoutBox::Rect(0, 44, kStripWidth, 76));
  auto& clip = window.AddComponent<ScrollRect>();
  clip.vertical = false;
  clip.enabled = false;
  // Three copies one strip-width apart: when the second reaches the first one's start, the
  // marquee jumps back and looks unbroken.
  Ref<GameObject>* moving[] = {&sounds.text1, &sounds.text2, &sounds.text3};
  Ref<Text>* labels[] = {&sounds.musicName1, &sounds.musicName2, &sounds.musicName3};
  for (int i = 0; i < 3; ++i) {
    GameObject& copy = ui::Panel(window, "text" + std::to_string(i + 1), LayoutBox::Rect(0, 0, kStripWidth, 76));
    copy.transform.position.x = kStripWidth * static_cast<float>(i);
    Text& title = ui::Label(copy, "musicName" + std::to_string(i + 1), LayoutBox::Fill(), "", 46, Palette::kInk,
                            TextAnchor::MiddleLeft);
    title.fontStyle = FontStyle::Bold;
    title.wrap = false;
    *moving[i] = &copy;
    *labels[i] = &title;
  }
  nowPlaying.SetActive(false);
  sounds.nowPlaying = &nowPlaying;
  sounds.scrollingSpeed = kTitleSpeed;

  Ref<SoundManager> manager = &sounds;
  const float centre = kBarWidth / 2;
  Image *stopIcon = nullptr, *pauseIcon = nullptr, *repeatIcon = nullptr;
  Button& stop = Control(player, "stopButtonMusic", centre - kControl - 60, Palette::kAccent, style::kIconStop,
                         Palette::kOnColour, "icon", stopIcon);
  Button& pause = Control(player, "pausePlayButtonMusic", centre, Palette::kAccent, style::kIconPause,
                          Palette::kOnColour, "pausePlayButtonImage", pauseIcon);
  Button& repeat = Control(player, "loopButtonMusic", centre + kControl + 60, Palette::kRepeatOffButton,
                           style::kIconRepeat, Palette::kRepeatOffIcon, "loopButtonMusicIcon", repeatIcon);
  stop.onClick.AddListener([manager] {
    if (manager) manager->StopMusic();
  });
  pause.onClick.AddListener([manager] {
    if (manager) manager->PauseAndPlayMusic();
  });
  repeat.onClick.AddListener([manager] {
    if (manager) manager->LoopMusic();
  });
  // Idle until a track plays: the player greys both out from its first frame.
  stop.interactable = false;
  pause.interactable = false;

  sounds.stopButtonMusic = &stop;
  sounds.pausePlayButtonMusic = &pause;
  sounds.loopButtonMusic = &repeat;
  sounds.stopButtonImage = stop.gameObject().GetComponent<Image>();
  sounds.pausePlayButtonImage = pauseIcon;
  sounds.loopButtonMusicIcon = repeatIcon;
  sounds.pauseSound = Sprite::FromFile(style::kIconPause);
  sounds.playSound = Sprite::FromFile(style::kIconPlay);
}

}  // namespace vz
