/*
 * Builds the objects behind the unlockable sounds and hands them to the components that manage
 * them. The component is laid first, then each sound button passes through AddUnlockablePair,
 * which may hide it and put a grey locked card in its cell. The secret badge copies two references
 * that this pairing fills in, so it has to be built after the sound rows. Taps on the cards and
 * badges are forwarded to the unlockables component, the ads, the share manager or the badge's own
 * handler.
 */
#include "scenes/main_scene_unlockables.h"

#include <cstring>
#include <string>

#include "ads/admob_handler.h"
#include "content/palette.h"
#include "content/sound_catalog.h"
#include "menus/header_manager.h"
#include "platform/engine/scene.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_style.h"
#include "scenes/ui_factory.h"
#include "sharing/meme_manager.h"
#include "sharing/share_manager.h"
#include "unlockables/easter_egg_and_other_unlockables.h"
#include "unlockables/secret_vosko_handler.h"

namespace vz {
namespace {

using U = EasterEggAndOtherUnlockables;

// Each locked sound: its button's key, the component's fields for the button and its twin, the key
// its twin passes to LockedSound, and for the sounds a rewarded video unlocks, the video's index.
struct LockedPair {
  const char* key;
  // Pointers to members, so that one loop can fill a different field of the component for each row
  // of the table.
  Ref<GameObject> U::*sound;
  Ref<GameObject> U::*locked;
  const char* twinName;
  const char* lockedKey;
  // -1 means no video. Index 0 is a real video, so test with >= 0 and not for non-zero.
  int rewardedVideo = -1;
};
const LockedPair kLockedPairs[] = {
    {"voskozarn", &U::voskozarn, &U::locked1, "locked1", "vosko"},
    {"tropical_bass", &U::tropicalBass, &U::locked2, "locked2", "tropical"},
    {"epic_low", &U::epic_low, &U::locked3, "locked3", "epic"},
    {"cancan", &U::cancan2, &U::cancan2Locked, "cancan2Locked", "cancan"},
    {"forbidden_lick_2", &U::forbidden2, &U::forbidden2Locked, "forbidden2Locked", "forbidden"},
    {"remember_to_have_fun", &U::rememberToHaveFun, &U::rememberToHaveFunLocked, "rememberToHaveFunLocked", "fun"},
    {"megalovania", &U::megalovania, &U::megalovaniaLocked, "megalovaniaLocked", "megalovania"},
    {"nani", &U::nani, &U::naniLocked, "naniLocked", "", 0},
    {"megalovania_kazoo", &U::megalovaniaKazoo, &U::megalovaniaKazooLocked, "megalovaniaKazooLocked", "", 1},
    {"wtf", &U::wtf, &U::wtfLocked, "wtfLocked", "", 2},
    {"simps", &U::simps, &U::simpsLocked, "simpsLocked", "", 3},
    {"cervello", &U::cervello, &U::cervelloLocked, "cervelloLocked", "", 4},
    {"quorvel", &U::quorvel, &U::quorvelLocked, "quorvelLocked", "", 5},
    {"dont_do_it_please", &U::dontDoItPlease, &U::dontDoItPleaseLocked, "dontDoItPleaseLocked", "", 6},
    {"beat_it", &U::beatIt, &U::beatItLocked, "beatItLocked", "beat"},
    {"the_bass_guy", &U::theBassGuy, &U::theBassGuyLocked, "theBassGuyLocked", "guy"},
    {"holy_slap", &U::holySlapButton, &U::holySlapButtonLocked, "holySlapButtonLocked", "holy"},
    {"what_burp", &U::whatBurp, &U::whatBurpLocked, "whatBurpLocked", "burp"},
    {"improvise", &U::improvise, &U::improviseLocked, "improviseLocked", "improvise"},
    {"not_epic_whisper", &U::notEpicWhisper, &U::notEpicWhisperLocked, "notEpicWhisperLocked", "not_epic_whisper"},
    {"stronzo69", &U::stronzo69, &U::stronzo69Locked, "stronzo69Locked", "stronzo69"},
};

// The sound that seeing every meme unlocks, and its twin's name.
constexpr const char* kBigPipi = "big_pipi";
constexpr const char* kLockedBigPipi = "lockedBigPipi";

// The invite reward's sounds; the gift stands in the first one's place until it is earned.
const char* const kReferralSounds[] = {"thanks_slapper", "welcome_new_slapper", "friendship_groove"};

// A locked look: a dark grey card with a light grey rim and caption, and a padlock in its corner.
constexpr Color kLockedCard = Color::Bytes(62, 62, 72);
constexpr Color kLockedEdge = Color::Bytes(150, 150, 162);
constexpr Color kLockedInk = Color::Bytes(214, 214, 222);
constexpr Color kLockedPressed = Color::Bytes(190, 190, 200);

// Makes the card only and returns its button without a listener; the caller decides what a tap
// does. The caller also passes the real button's box, caption and font size where the card should
// look like its locked version.
Button& LockedCard(GameObject& list, const std::string& name, const LayoutBox& box, const std::string& caption,
                   int fontSize) {
  Image& card = ui::Picture(list, name, box, kLockedCard, style::kRounded);
  Outline& edge = card.gameObject().AddComponent<Outline>();
  edge.effectColor = kLockedEdge;
  edge.effectDistance = {5, 5};
  Button& button = card.gameObject().AddComponent<Button>();
  button.targetGraphic = &card;
  button.colors.pressedColor = kLockedPressed;
  Text& label = ui::Label(card.gameObject(), "label", LayoutBox::Fill(14, 10, 14, 10), caption, fontSize, kLockedInk);
  label.fontStyle = FontStyle::Bold;
  // Anchored to the top right corner: the offsets make a 56 by 56 square that stays 14 units from
  // both edges whatever the card's size.
  Image& lock = ui::Picture(card.gameObject(), "padlock", LayoutBox{{1, 0}, {1, 0}, {-70, 14}, {-14, 70}},
                            kLockedInk, style::kIconLock);
  lock.preserveAspect = true;
  lock.raycastTarget = false;
  return button;
}

}  // namespace

// Must run before the other functions here, which all read build.unlockablesManager. The save data
// and toast managers are taken from `build` now, so they have to be in it already.
void LayMainSceneUnlockables(MainSceneBuild& build) {
  GameObject& object = build.canvas->scene()->CreateObject("unlockablesManager");
  auto& unlockables = object.AddComponent<EasterEggAndOtherUnlockables>();
  unlockables.saveDataManager = build.saveDataManager;
  unlockables.toastManager = build.toastManager;
  build.unlockablesManager = &unlockables;
}

// Handles one catalogue row. The tap counter is added to the real button for every row, and never
// to a locked card, so taps on a card do not count. The row's key is then looked up in the table,
// the memes sound and the referral sounds in turn; a row that matches none keeps its button
// visible.
void AddUnlockablePair(MainSceneBuild& build, GameObject& list, Button& button, const CatalogRow& row) {
  Ref<EasterEggAndOtherUnlockables> unlockables = build.unlockablesManager;
  button.onClick.AddListener([unlockables] {
    if (unlockables) unlockables->IncrementSoundCounter();
  });
  const Text* caption = button.gameObject().GetComponentInChildren<Text>();
  // The card copies what the button really shows, and falls back to the row's values if the button
  // has no text.
  const std::string label = caption ? caption->text : row.label;
  const int fontSize = caption ? caption->fontSize : row.fontSize;

  for (const LockedPair& pair : kLockedPairs) {
    if (row.key != pair.key) continue;
    // The twin comes right after its button in the grid, so whichever is shown takes that cell.
    Button& twin = LockedCard(list, pair.twinName, button.gameObject().layout, label, fontSize);
    button.gameObject().SetActive(false);
    // Both halves of the pair go into the fields that the table names, with the button hidden and
    // the card shown as the starting state.
    unlockables.get()->*pair.sound = &button.gameObject();
    unlockables.get()->*pair.locked = &twin.gameObject();
    std::string key = pair.lockedKey;
    const int video = pair.rewardedVideo;
    Ref<AdmobHandler> ads = build.admobHandler;
    // Each card in the table reports to LockedSound; a video index adds the ad. A tap on "locked1"
    // has index -1 and stops after LockedSound("vosko"), while "naniLocked" has index 0 and goes
    // on to ShowRewardVideo(0).
    twin.onClick.AddListener([unlockables, ads, key, video] {
      if (unlockables) unlockables->LockedSound(key);
      if (ads && video >= 0) ads->ShowRewardVideo(video);
    });
    return;
  }
  if (row.key == kBigPipi) {
    // The memes feed's own pair: it shows the sound once every meme was seen; the twin says so.
    Button& twin = LockedCard(list, kLockedBigPipi, button.gameObject().layout, label, fontSize);
    // Unlike the table's pairs, neither object is stored in a field of the component here.
    button.gameObject().SetActive(false);
    twin.onClick.AddListener([unlockables] {
      if (unlockables) unlockables->LockedSound("pipi");
    });
    return;
  }
  for (const char* referral : kReferralSounds) {
    if (row.key != referral) continue;
    button.gameObject().SetActive(false);
    // Appended in the order the rows arrive, which need not be the order of kReferralSounds.
    unlockables->referalUnlocks.emplace_back(&button.gameObject());
    // Compares pointers, which works because `referral` was read from this same array.
    // "welcome_new_slapper" returns here with its button hidden and no card; only "thanks_slapper"
    // goes on to get the gift.
    if (referral != kReferralSounds[0]) return;
    // The gift says what earns it, and a tap on it invites.
    Button& gift = LockedCard(list, "present", button.gameObject().layout, "Invite a  friend", 35);
    unlockables->present = &gift.gameObject();
    gift.onClick.AddListener([share = build.shareManager] {
      if (share) share->Invite();
    });
    return;
  }
}

void BuildMainSceneSecretVosko(MainSceneBuild& build) {
  // Waits hidden on the memes panel until the memes feed pops it up.
  GameObject& memes = *build.headerManager->memes;
  Image& badge = ui::Picture(memes, "secretVosko", LayoutBox::Rect(760, 1500, 240, 240), Color::White(), style::kLogo);
  badge.preserveAspect = true;
  badge.gameObject().SetActive(false);
  if (build.memeManager) build.memeManager->secretVosko = &badge.gameObject();
  Button& tap = badge.gameObject().AddComponent<Button>();
  tap.targetGraphic = &badge;
  // A sibling of the badge, not its child, so the badge's shrinking and hiding leave it alone; the
  // handler gets its own reference to it. It ends at y 1480, 20 units above the badge.
  Image& balloon = ui::Picture(memes, "speechBalloon", LayoutBox::Rect(520, 1330, 400, 150), style::kCard, style::kRounded);
  balloon.raycastTarget = false;
  ui::Label(balloon.gameObject(), "text", LayoutBox::Fill(20, 10, 20, 10), "Epico!", 56, Palette::kInk).fontStyle =
      FontStyle::Bold;
  balloon.gameObject().SetActive(false);

  auto& animator = badge.gameObject().AddComponent<Animator>();
  // The reference is kept because the end listener needs the handler, which is only added further
  // down.
  AnimatorState& exit = animator.AddState({.name = "exit",
                                           .duration = 0.6f,
                                           .easing = Easing::EaseIn,
                                           .tweens = {Tween::Scale("", {1, 1, 1}, {0.2f, 0.2f, 1}),
                                                      Tween::Fade("", Color::White(), Color::Clear())}});
  animator.anyStateTransitions.push_back({SecretVoskoHandler::kExitTrigger, "exit"});
  auto& handler = badge.gameObject().AddComponent<SecretVoskoHandler>();
  handler.soundManager = build.soundManager;
  handler.saveDataManager = build.saveDataManager;
  handler.speechBalloon = &balloon.gameObject();
  // Copies of the references as they stand now. AddUnlockablePair fills both when it meets the
  // "epic_low" row, so building the badge before that row would leave the handler with empty ones.
  handler.epic_low = build.unlockablesManager->epic_low;
  handler.locked = build.unlockablesManager->locked3;
  Ref<SecretVoskoHandler> secret = &handler;
  // Hiding has two steps: a tap calls Hide, and DisableAfterHiding follows only when the 0.6
  // second exit state has ended, so the animation can play out first.
  tap.onClick.AddListener([secret] {
    if (secret) secret->Hide();
  });
  exit.onEnd.AddListener([secret] {
    if (secret) secret->DisableAfterHiding();
  });
}

void BuildMainSceneEasterEgg(MainSceneBuild& build) {
  // The creator's small badge low in the main menu's corner, easy to take for decoration.
  Ref<EasterEggAndOtherUnlockables> unlockables = build.unlockablesManager;
  GameObject& menu = *build.headerButtonContainer;
  // Right of where the ads' banner lies, so the banner never covers it.
  Image& hidden = ui::Picture(menu, "easterEggHidden", LayoutBox::Rect(1080 - 12 - 96, 1806, 96, 96),
                              Color{1, 1, 1, 0.55f}, style::kLogo);
  hidden.preserveAspect = true;
  Button& trigger = hidden.gameObject().AddComponent<Button>();
  trigger.targetGraphic = &hidden;
  trigger.onClick.AddListener([unlockables] {
    if (unlockables) unlockables->UnlockEasterEgg();
  });
  // Gives the component the badge itself, besides the tap that reaches it through UnlockEasterEgg.
  unlockables->easterEggHidden = &hidden.gameObject();
}

}  // namespace vz
