/*
 * Adds the soundboard's search, its sheets for sound settings, voice chat and help, the keyboard
 * shortcuts and the side menu's row that opens the settings. SoundSettings is the state behind two
 * of the sheets: a widget's change calls a setter, and onChanged writes the settings back into the
 * widgets without raising their own events, so the two do not call each other in a circle.
 * Handlers outlive the functions that add them, so they capture Refs and test them before use.
 * BuildMainSceneDesktop makes the settings and the keys first, since the sheets hook into both.
 */
#include "scenes/main_scene_desktop.h"

#include <algorithm>
#include <functional>
#include <string>

#include "audio/sound_manager.h"
#include "audio/sound_settings.h"
#include "content/content.h"
#include "content/palette.h"
#include "favorites/favourite_handler.h"
#include "menus/header_manager.h"
#include "menus/sound_search_panel.h"
#include "unlockables/easter_egg_and_other_unlockables.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scenes/keyboard_shortcuts.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_favorites.h"
#include "scenes/main_scene_lists.h"
#include "scenes/main_scene_style.h"
#include "scenes/side_menu_opener.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr float kIcon = 124;
// Centres the icon in the header's height and then moves it 10 units down.
constexpr float kIconTop = (style::kHeaderHeight - kIcon) / 2 + 10;
constexpr Color kShade = Color{0, 0, 0, 0.45f};
constexpr Color kTrack = Color::Bytes(214, 218, 232);
// The card is centred on a screen 1080 units wide: 60 + 960 + 60.
constexpr float kSheetLeft = 60, kSheetWidth = 960;

// The results lie over whatever is open, below the header: a veil of the main menu's light
// colour that takes the taps meant for the list under it.
constexpr Color kResultsVeil = Color::Bytes(240, 241, 255);

// Pairs of key and effect, shown by BuildHelp in this order. They are only text: a key changed in
// KeyboardShortcuts has to be changed here too. Eight rows fit above the Close button; a ninth
// would run from 1080 to 1190 and cross it at 1110, so it needs a taller sheet.
const char* const kKeys[][2] = {
    {"Tab, Shift+Tab, arrows", "move between the buttons"},
    {"Enter, Space", "press the one in the ring"},
    {"Ctrl+F or /", "search every sound"},
    {"Escape", "clear the search, then go back"},
    {"1 to 9", "play favourites 1 to 9"},
    {"S", "stop every sound"},
    {"Left, Right on a slider", "change it by a tenth"},
    {"F1 or ?", "this help"},
};

// A sheet over the screen: a shade and a white card on it with a title and a Close button (the
// card is the shade's child "card").
GameObject& Sheet(GameObject& canvas, const std::string& name, float top, float height, const std::string& title) {
  // Fills the canvas, so the shade lies under the whole card and takes the taps beside it. Being
  // added in the last build step, a sheet is also drawn over the panels and the header.
  Image& shade = ui::Picture(canvas, name, LayoutBox::Fill(), kShade);
  Button& shadeTap = shade.gameObject().AddComponent<Button>();
  shadeTap.targetGraphic = &shade;
  // White leaves the shade's own colour as it is, so it does not change while a finger is on it.
  shadeTap.colors.pressedColor = Color::White();
  Image& card = ui::Picture(shade.gameObject(), "card", LayoutBox::Rect(kSheetLeft, top, kSheetWidth, height),
                            style::kCard, style::kRounded);
  Text& heading = ui::Label(card.gameObject(), "title", LayoutBox::Rect(60, 40, kSheetWidth - 120, 90), title, 56,
                            Palette::kInk, TextAnchor::MiddleLeft);
  heading.fontStyle = FontStyle::Bold;
  ui::LabelButton(card.gameObject(), "closeButton", LayoutBox::Rect(kSheetWidth - 300, height - 150, 240, 110), "Close",
                  44, Palette::kAccent);
  // Every sheet starts hidden; its opener shows it with SetActive or, for the help, through
  // KeyboardShortcuts.
  shade.gameObject().SetActive(false);
  return shade.gameObject();
}

// Only for an object made by Sheet: the child is used without a test for null.
GameObject& CardOf(GameObject& sheet) { return *sheet.FindChild("card"); }

// A tap on the shade or on Close runs `close`.
void OnClose(GameObject& sheet, const std::function<void()>& close) {
  // The shade carries a Button of its own, added by Sheet, so both ways out run the same function
  // and neither can leave something undone that the other does.
  sheet.GetComponent<Button>()->onClick.AddListener(close);
  CardOf(sheet).FindChild("closeButton")->GetComponent<Button>()->onClick.AddListener(close);
}

// A slider from 0 to 100 in whole steps. The track is 44 tall and starts 38 below the row's top,
// which centres it in a row of 120: 38 + 44 + 38.
Slider& VolumeSlider(GameObject& parent, const char* name, float top, int value) {
  Image& track = ui::Picture(parent, name, LayoutBox::Rect(300, top + 38, 460, 44), kTrack, style::kRounded);
  Image& fill = ui::Picture(track.gameObject(), "fill", LayoutBox::Fill(), Palette::kAccent, style::kRounded);
  fill.raycastTarget = false;
  // A square of 72 centred on its anchor, since its corners lie 36 to each side. It is taller than
  // the track's 44, so it stands out above and below it.
  Image& handle = ui::Picture(track.gameObject(), "handle", LayoutBox{{1, 0.5f}, {1, 0.5f}, {-36, -36}, {36, 36}},
                              Color::White(), style::kRound);
  handle.raycastTarget = false;
  Outline& rim = handle.gameObject().AddComponent<Outline>();
  rim.effectColor = Palette::kAccent;
  rim.effectDistance = {3, 3};
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.targetGraphic = &track;
  // The range is set before the value further down, so that the value is placed on a scale of 0 to
  // 100.
  slider.minValue = 0;
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  slider.fillRect = &fill.gameObject();
  slider.handleRect = &handle.gameObject();
  // Set without raising onValueChanged: this is the setting being shown, not a change to it.
  slider.SetValueWithoutNotify(static_cast<float>(value));
  return slider;
}

// Shows a switch's state without raising its change.
void ShowSwitch(Toggle& toggle, bool on) {
  // Setting the state silently also skips the listener that Switch adds to show the "on" picture,
  // so the picture is shown or hidden by hand here.
  toggle.SetIsOnWithoutNotify(on);
  if (toggle.graphic) toggle.graphic->gameObject().SetActive(on);
}

// Draws the switch as two pictures: a grey track with its knob on the left, and over it an accent
// track with its knob on the right, shown only while on. Both knobs keep 6 units from the edge:
// the left one starts at 6, the right one ends at 92 + 52 = 144 of 150.
Toggle& Switch(GameObject& parent, const char* name, float top, bool on) {
  Image& track = ui::Picture(parent, name, LayoutBox::Rect(kSheetWidth - 230, top + 28, 150, 64), kTrack,
                             style::kRounded);
  ui::Picture(track.gameObject(), "knob", LayoutBox::Rect(6, 6, 52, 52), Color::White(), style::kRound).raycastTarget =
      false;
  Image& onTrack = ui::Picture(track.gameObject(), "on", LayoutBox::Fill(), Palette::kAccent, style::kRounded);
  onTrack.raycastTarget = false;
  ui::Picture(onTrack.gameObject(), "onKnob", LayoutBox::Rect(92, 6, 52, 52), Color::White(), style::kRound)
      .raycastTarget = false;
  Toggle& toggle = track.gameObject().AddComponent<Toggle>();
  toggle.targetGraphic = &track;
  toggle.graphic = &onTrack;
  // Covers a change that raises the event, such as a tap; silent changes go through ShowSwitch.
  toggle.onValueChanged.AddListener([shown = Ref<GameObject>(&onTrack.gameObject())](bool isOn) {
    if (shown) shown->SetActive(isOn);
  });
  ShowSwitch(toggle, on);
  return toggle;
}

// A row's caption takes x from 60 to 300, where the sliders and the wide buttons begin, and the
// 120 units of height that sliders and switches are centred in.
void RowLabel(GameObject& card, const char* name, float top, const char* caption) {
  ui::Label(card, name, LayoutBox::Rect(60, top, 240, 120), caption, 42, Palette::kInk, TextAnchor::MiddleLeft);
}

// The search: the results over the lists, the field in the header, and the component between.
Ref<SoundSearchPanel> BuildSearch(MainSceneBuild& build) {
  GameObject& results = *build.searchResults;
  // Added before the grid, so it is drawn under the results and over the list that was open.
  ui::Picture(results, "veil", LayoutBox::Fill(), kResultsVeil);
  GameObject& content = BuildSoundGrid(results, "searchResultsContent");
  Image& none = ui::Picture(results, "noMatches", LayoutBox::Rect(90, style::kHeaderHeight + 60, 900, 200),
                            style::kCard, style::kRounded);
  none.raycastTarget = false;
  ui::Label(none.gameObject(), "text", LayoutBox::Fill(40, 20, 40, 20), "No sound matches", 46, Palette::kInk);

  auto& panel = build.canvas->scene()->CreateObject("soundSearch").AddComponent<SoundSearchPanel>();
  panel.results = &results;
  panel.noMatches = &none.gameObject();
  // The grid's content has to be a direct child of the object with the ScrollRect, or the panel
  // gets no view to scroll.
  panel.resultsView = content.parent()->GetComponent<ScrollRect>();
  // One result per list button, standing for it; the favourites' list holds none of its own.
  const auto& rows = Content::Current().catalog().rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Stays null when no list holds a button named after the row's key. A row of class 3 is looked
    // for only in the musics' list; memes and games are passed over because their scrollingField
    // is null.
    GameObject* original = nullptr;
    for (const MainSceneCategory& category : MainSceneCategories())
      if (category.scrollingField && category.colourClass == rows[i].colourClass)
        if (GameObject* list = (build.headerManager.get()->*category.scrollingField).get())
          for (const auto& child : list->children())
            if (child->name == rows[i].key) original = child.get();
    // As its list's: the star of a favourite, and the play counted for the unlockables.
    Button& button = BuildSoundButton(content, rows[i], build.soundManager);
    AddStarIcon(build, button, rows[i].key);
    button.onClick.AddListener([unlockables = build.unlockablesManager] {
      if (unlockables) unlockables->IncrementSoundCounter();
    });
    // Hidden from the start, so the grid shows no results before a search. The entry keeps the
    // row's index, this button and the list button it stands for.
    button.gameObject().SetActive(false);
    panel.entries.push_back({i, &button.gameObject(), original});
  }

  GameObject& header = *build.headerObject;
  Ref<SoundSearchPanel> search = &panel;
  Button& open = ui::IconButton(header, "searchButton", LayoutBox::Rect(148, kIconTop, kIcon, kIcon),
                                "Pictures/icon_search.png", Palette::kOnColour, [search] {
                                  if (search) search->Open();
                                });
  open.colors.pressedColor = Color::Bytes(255, 255, 255, 150);
  // Shares its place with the search button: the button covers x from 148 to 272, the field 160 to
  // 796. The field therefore starts hidden, and the panel is given both.
  Image& box = ui::Picture(header, "searchField", LayoutBox::Rect(160, kIconTop + 8, 636, kIcon - 16), style::kCard,
                           style::kRounded);
  InputField& field = box.gameObject().AddComponent<InputField>();
  field.targetGraphic = &box;
  Text& typed = ui::Label(box.gameObject(), "text", LayoutBox::Fill(32, 0, 24, 0), "", 42, Palette::kInk,
                          TextAnchor::MiddleLeft);
  // Keeps what is typed on one line, however long; the box has room for no second.
  typed.wrap = false;
  field.textComponent = &typed;
  // Has the same box and size as the typed text, so the hint and the first letter start at the
  // same spot.
  field.placeholder = &ui::Label(box.gameObject(), "placeholder", LayoutBox::Fill(32, 0, 24, 0), "Search sounds", 42,
                                 Palette::kMutedInk, TextAnchor::MiddleLeft)
                           .gameObject();
  box.gameObject().SetActive(false);
  panel.searchField = &field;
  panel.searchButton = &open.gameObject();
  // The header's name may be missing, and the panel's title is then left unset.
  if (build.headerManager->menuName) panel.title = &build.headerManager->menuName->gameObject();
  return search;
}

// The sound settings' sheet: the master volume with its mute, the effects' and the music's, and
// the overlap of effects.
GameObject& BuildSettings(MainSceneBuild& build, SoundSettings& settings, const Ref<KeyboardShortcuts>& keys,
                          const Ref<GameObject>& voice) {
  GameObject& sheet = Sheet(*build.canvas, "soundSettingsPanel", 300, 1280, "Sound and keys");
  GameObject& card = CardOf(sheet);
  OnClose(sheet, [shade = Ref<GameObject>(&sheet)] {
    if (shade) shade->SetActive(false);
  });
  Ref<SoundSettings> s = &settings;
  float top = 170;
  RowLabel(card, "volumeLabel", top, "Volume");
  Slider& master = VolumeSlider(card, "masterVolumeSlider", top, settings.masterVolume());
  // The slider moves in whole steps, so the cast to int drops nothing.
  master.onValueChanged.AddListener([s](float v) {
    if (s) s->SetMasterVolume(static_cast<int>(v));
  });
  // Stands right of the slider: the track ends at 300 + 460 = 760 and the button begins at 960 -
  // 170 = 790.
  Button& mute = ui::IconButton(card, "muteButton", LayoutBox::Rect(kSheetWidth - 170, top + 10, 100, 100),
                                settings.muted() ? "Pictures/icon_mute.png" : "Pictures/icon_volume.png",
                                Palette::kAccent, [s] {
                                  if (s) s->ToggleMute();
                                });
  Ref<Image> muteIcon = mute.gameObject().GetComponent<Image>();
  // The tap only flips the setting; the icon is changed here. So it also follows a mute that came
  // from somewhere other than this button.
  settings.onChanged.AddListener([s, muteIcon] {
    if (s && muteIcon)
      muteIcon->sprite = Sprite::FromFile(s->muted() ? "Pictures/icon_mute.png" : "Pictures/icon_volume.png");
  });
  // Each row is 120 tall and the next starts 150 further down, which leaves a gap of 30. The rows
  // begin at 170, 320, 470, 620 and 770, and the buttons at 920.
  top += 150;
  RowLabel(card, "effectsLabel", top, "Effects");
  Slider& effects = VolumeSlider(card, "effectsVolumeSlider", top, settings.effectsVolume());
  effects.onValueChanged.AddListener([s](float v) {
    if (s) s->SetEffectsVolume(static_cast<int>(v));
  });
  top += 150;
  RowLabel(card, "musicLabel", top, "Music");
  Slider& music = VolumeSlider(card, "musicVolumeSlider", top, settings.musicVolume());
  music.onValueChanged.AddListener([s](float v) {
    if (s) s->SetMusicVolume(static_cast<int>(v));
  });
  top += 150;
  ui::Label(card, "overlapLabel", LayoutBox::Rect(60, top, 640, 120), "Effects overlap", 42, Palette::kInk,
            TextAnchor::MiddleLeft);
  Toggle& overlap = Switch(card, "overlapToggle", top, settings.overlapEffects());
  // A second listener on the same event: the one from Switch redraws the switch, this one stores
  // the choice.
  overlap.onValueChanged.AddListener([s](bool on) {
    if (s) s->SetOverlapEffects(on);
  });
  // The store is read when the scene goes live, after this is built: the widgets follow each change.
  settings.onChanged.AddListener([s, master = Ref<Slider>(&master), effects = Ref<Slider>(&effects),
                                  music = Ref<Slider>(&music), overlap = Ref<Toggle>(&overlap)] {
    if (!s) return;
    // The silent setters matter here: an ordinary one would raise onValueChanged, which calls the
    // settings' setter again from inside their own change.
    if (master) master->SetValueWithoutNotify(static_cast<float>(s->masterVolume()));
    if (effects) effects->SetValueWithoutNotify(static_cast<float>(s->effectsVolume()));
    if (music) music->SetValueWithoutNotify(static_cast<float>(s->musicVolume()));
    if (overlap) ShowSwitch(*overlap, s->overlapEffects());
  });
  top += 150;
  // The output: each tap goes on to the next device SDL lists, the default after the last.
  RowLabel(card, "outputLabel", top, "Output");
  Button& output = ui::LabelButton(card, "outputDeviceButton", LayoutBox::Rect(300, top + 10, kSheetWidth - 360, 100),
                                   "", 34, Palette::kAccent, [s] {
                                     if (s) s->NextOutputDevice();
                                   });
  Ref<Text> outputName = output.gameObject().GetComponentInChildren<Text>();
  // An empty device name stands for the default device and is shown as such.
  auto showOutput = [s, outputName] {
    if (!s || !outputName) return;
    const std::string name = s->outputDevice();
    outputName->text = name.empty() ? "Default device" : name;
  };
  // Run once by hand to fill the label, which was created empty, and afterwards at every change.
  showOutput();
  settings.onChanged.AddListener(showOutput);
  top += 150;
  Button& stop = ui::LabelButton(card, "stopAllButton", LayoutBox::Rect(60, top, 420, 110), "Stop all sounds", 40,
                                 Palette::kInk);
  stop.onClick.AddListener([sounds = build.soundManager] {
    if (sounds) sounds->StopAllSounds();
  });
  // Closes this sheet first so that the two do not lie on each other. The help is opened through
  // SetHelpOpen and not SetActive, because KeyboardShortcuts keeps its own record of whether it is
  // open.
  ui::LabelButton(card, "keysButton", LayoutBox::Rect(520, top, 240, 110), "Keys", 40, Palette::kInk,
                  [keys, shade = Ref<GameObject>(&sheet)] {
                    if (shade) shade->SetActive(false);
                    if (keys) keys->SetHelpOpen(true);
                  });
  // A second line of buttons, from 1050 to 1160 on a card 1280 tall. It stays left of the Close
  // button, which begins at x 660.
  ui::LabelButton(card, "voiceChatButton", LayoutBox::Rect(60, top + 130, 420, 110), "Voice chat", 40, Palette::kInk,
                  [voice, shade = Ref<GameObject>(&sheet)] {
                    if (shade) shade->SetActive(false);
                    if (voice) voice->SetActive(true);
                  });
  return sheet;
}

// Play into voice chat: the virtual microphone, the sounds' volume in the call, a real input
// looped in with its own volume.
GameObject& BuildVoiceChat(MainSceneBuild& build, SoundSettings& settings) {
  // Built like the settings' sheet, over the same SoundSettings, with one function that refreshes
  // all its widgets.
  GameObject& sheet = Sheet(*build.canvas, "voiceChatPanel", 300, 1180, "Play into voice chat");
  GameObject& card = CardOf(sheet);
  OnClose(sheet, [shade = Ref<GameObject>(&sheet)] {
    if (shade) shade->SetActive(false);
  });
  Ref<SoundSettings> s = &settings;
  float top = 170;
  ui::Label(card, "virtualMicrophoneLabel", LayoutBox::Rect(60, top, 640, 120), "A microphone for calls", 42,
            Palette::kInk, TextAnchor::MiddleLeft);
  Toggle& on = Switch(card, "virtualMicrophoneToggle", top, settings.virtualMicrophone());
  on.onValueChanged.AddListener([s](bool value) {
    if (s) s->SetVirtualMicrophone(value);
  });
  // Where no virtual microphone is available the switch cannot be used, and neither can the button
  // that chooses the input below.
  on.interactable = settings.virtualMicrophoneAvailable();
  top += 120;
  // Left empty here; show fills it with the settings' own description of the microphone's state.
  Text& state = ui::Label(card, "virtualMicrophoneState", LayoutBox::Rect(60, top, kSheetWidth - 120, 90), "", 32,
                          Palette::kMutedInk, TextAnchor::MiddleLeft);
  top += 110;
  RowLabel(card, "callVolumeLabel", top, "In the call");
  Slider& call = VolumeSlider(card, "callVolumeSlider", top, settings.callVolume());
  call.onValueChanged.AddListener([s](float v) {
    if (s) s->SetCallVolume(static_cast<int>(v));
  });
  top += 150;
  RowLabel(card, "microphoneLabel", top, "Voice");
  Button& input = ui::LabelButton(card, "microphoneInputButton", LayoutBox::Rect(300, top + 10, kSheetWidth - 360, 100),
                                  "", 30, Palette::kAccent, [s] {
                                    if (s) s->NextMicrophoneInput();
                                  });
  input.interactable = settings.virtualMicrophoneAvailable();
  top += 150;
  RowLabel(card, "microphoneVolumeLabel", top, "Voice level");
  Slider& voice = VolumeSlider(card, "microphoneVolumeSlider", top, settings.microphoneVolume());
  voice.onValueChanged.AddListener([s](float v) {
    if (s) s->SetMicrophoneVolume(static_cast<int>(v));
  });
  // Holds a Ref to each widget, since the references above end with this function while the
  // listener stays with the settings. The button's label is found as the Text inside it.
  auto show = [s, state = Ref<Text>(&state), inputName = Ref<Text>(input.gameObject().GetComponentInChildren<Text>()),
               on = Ref<Toggle>(&on), call = Ref<Slider>(&call), voice = Ref<Slider>(&voice)] {
    if (!s) return;
    if (on) ShowSwitch(*on, s->virtualMicrophone());
    if (call) call->SetValueWithoutNotify(static_cast<float>(s->callVolume()));
    if (voice) voice->SetValueWithoutNotify(static_cast<float>(s->microphoneVolume()));
    if (state) state->text = s->virtualMicrophoneState();
    // An empty input means that no real microphone is mixed into the call, and the button says so.
    if (inputName) inputName->text = s->microphoneInput().empty() ? "No microphone mixed in" : s->microphoneInput();
  };
  // Fills the two labels created empty; the listener added next keeps them up to date.
  show();
  settings.onChanged.AddListener(show);
  return sheet;
}

GameObject& BuildHelp(MainSceneBuild& build, const Ref<KeyboardShortcuts>& keys) {
  GameObject& sheet = Sheet(*build.canvas, "helpPanel", 300, 1260, "Keys");
  GameObject& card = CardOf(sheet);
  // Closing goes through SetHelpOpen, so that helpOpen() stays true to what is on the screen.
  // Hiding the sheet directly would leave it saying the panel is still open.
  OnClose(sheet, [keys] {
    if (keys) keys->SetHelpOpen(false);
  });
  float top = 160;
  // The rows start at 160 and step by 115, so the eighth covers 965 to 1075 and ends above the
  // Close button at 1110. The step also makes the names unique: "key160", "key275" and so on.
  for (const auto& [key, what] : kKeys) {
    ui::Label(card, std::string("key") + std::to_string(static_cast<int>(top)), LayoutBox::Rect(60, top, 380, 110), key,
              36, Palette::kInk, TextAnchor::MiddleLeft)
        .fontStyle = FontStyle::Bold;
    ui::Label(card, std::string("does") + std::to_string(static_cast<int>(top)), LayoutBox::Rect(450, top, 460, 110),
              what, 36, Palette::kMutedInk, TextAnchor::MiddleLeft);
    top += 115;
  }
  return sheet;
}

}  // namespace

void BuildMainSceneDesktop(MainSceneBuild& build) {
  Scene& scene = *build.canvas->scene();
  // Made before the sheets, which read their first values from it and listen to its changes.
  auto& settings = scene.CreateObject("soundSettings").AddComponent<SoundSettings>();
  settings.soundManager = build.soundManager;

  Ref<SoundSearchPanel> search = BuildSearch(build);
  auto& keys = scene.CreateObject("keyboardShortcuts").AddComponent<KeyboardShortcuts>();
  Ref<KeyboardShortcuts> keysRef = &keys;
  // Built before the settings' sheet, whose "Voice chat" button captures it.
  Ref<GameObject> voice = &BuildVoiceChat(build, settings);
  Ref<GameObject> settingsSheet = &BuildSettings(build, settings, keysRef, voice);
  // Can come after the settings' sheet, whose "Keys" button reaches the help through the
  // KeyboardShortcuts and not through the panel.
  Ref<GameObject> help = &BuildHelp(build, keysRef);
  // The only place that shows or hides the help panel; the Keys button and the panel's own Close
  // both ask KeyboardShortcuts instead.
  keys.onHelp = [help](bool open) {
    if (help) help->SetActive(open);
  };
  keys.onSearch = [search] {
    if (search) search->Open();
  };
  keys.onStopAll = [sounds = build.soundManager] {
    if (sounds) sounds->StopAllSounds();
  };
  keys.onFavorite = [favorites = build.favoriteHandler, sounds = build.soundManager](int slot) {
    // Slots count from 0, so key 1 asks for slot 0. A slot outside the favourites' range is
    // ignored.
    if (!favorites || !sounds || slot < 0 || slot >= FavouriteHandler::kSlots) return;
    const std::string& key = favorites->names[static_cast<std::size_t>(slot)];
    // An empty name is a slot without a favourite, and its key plays nothing.
    if (!key.empty()) sounds->PlayFavorite(key);
  };

  // The side menu's row for them, under its last.
  GameObject* menu = build.canvas->FindChild("sideMenu");
  // Without a side menu only the row is left out; the search, the sheets and the keys are already
  // wired.
  if (!menu) return;
  float top = 0;
  // Finds the lowest bottom edge among the menu's children, so the row lands under them whatever
  // their order. If the lowest ends at 900, the row runs from 918 to 1026.
  for (const auto& child : menu->children()) top = std::max(top, child->layout.offsetMax.y);
  // The menu's right edge less a margin of 36 on both sides: with an edge at 800 the row is 728
  // wide. This takes the menu's left edge to be at 0.
  const float width = menu->layout.offsetMax.x - 2 * 36;
  Image& row = ui::Picture(*menu, "soundSettingsButton", LayoutBox::Rect(36, top + 18, width, 108),
                           Color::Bytes(244, 245, 250), style::kRounded);
  Button& button = row.gameObject().AddComponent<Button>();
  button.targetGraphic = &row;
  button.colors.pressedColor = Color::Bytes(214, 220, 236);
  // The icon takes no taps, so a press on it reaches the row's button beneath.
  ui::Picture(row.gameObject(), "icon", LayoutBox::Rect(30, 22, 64, 64), Palette::kInk, "Pictures/icon_settings.png")
      .raycastTarget = false;
  ui::Label(row.gameObject(), "caption", LayoutBox::Rect(120, 0, width - 150, 108), "Sound and keys", 42,
            Palette::kInk, TextAnchor::MiddleLeft);
  // The menu is closed before the sheet is shown, so the sheet does not share the screen with an
  // open menu. If the header has no SideMenuOpener, the sheet still opens.
  button.onClick.AddListener([settingsSheet, opener = Ref<SideMenuOpener>(build.headerObject->GetComponent<SideMenuOpener>())] {
    if (opener) opener->Close();
    if (settingsSheet) settingsSheet->SetActive(true);
  });
}

}  // namespace vz
