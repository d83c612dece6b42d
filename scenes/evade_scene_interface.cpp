#include <string>

#include "ads/game_admob_handler.h"
#include "app/player_prefs_manager.h"
#include "games/evade/joystick.h"
#include "games/evade/main.h"
#include "games/evade/ui_controller.h"
#include "online/button_animation.h"
#include "platform/engine/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/drag_knob.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "scenes/evade_scene_build.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr const char* kPictures = "Pictures/Evade/";
const Color kNight = Color::Bytes(31, 42, 107);
const Color kGold = Color::Bytes(245, 159, 0);
// Button colours deep enough for white captions.
const Color kAmber = Color::Bytes(184, 74, 0);
const Color kGreen = Color::Bytes(24, 122, 52);
const Color kRed = Color::Bytes(190, 30, 45);
const Color kBlue = Color::Bytes(25, 100, 190);
const Color kPurple = Color::Bytes(100, 60, 200);

std::string Picture(const char* name) { return std::string(kPictures) + name + ".png"; }

// A picture that shows and takes no taps.
Image& Decoration(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& picture) {
  Image& image = ui::Picture(parent, name, box, Color::White(), picture);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// Bold white lettering with a dark rim, readable over the moving field.
Text& Lettering(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& text, int size,
                Color color = Color::White()) {
  Text& label = ui::Label(parent, name, box, text, size, color);
  label.fontStyle = FontStyle::Bold;
  Outline& rim = label.gameObject().AddComponent<Outline>();
  rim.effectColor = kNight;
  rim.effectDistance = {4, 4};
  return label;
}

// Pops in when shown: from a little smaller to its size.
void PopIn(GameObject& object, float from = 0.6f) {
  auto& animator = object.AddComponent<Animator>();
  animator.AddState({.name = "show", .duration = 0.25f, .easing = Easing::EaseOut,
                     .tweens = {Tween::Scale("", {from, from, 1}, {1, 1, 1})}});
  animator.defaultState = "show";
}

template <class Component, class Call>
std::function<void()> On(Component& component, Call call) {
  return [target = Ref<Component>(component), call] {
    if (target) call(*target);
  };
}

// The end-of-run panel's buttons, below its score lines.
void ServiceButtons(GameObject& panel, UIController& controller, float top) {
  ui::LabelButton(panel, "leaderboardButton", LayoutBox::Rect(40, top, 370, 120), "LEADERBOARD", 34, kBlue, On(controller, [](UIController& c) { c.OnButtonShowLeaderboard(); }));
  ui::LabelButton(panel, "achievementsButton", LayoutBox::Rect(430, top, 370, 120), "ACHIEVEMENTS", 34, kPurple, On(controller, [](UIController& c) { c.OnButtonShowAchievements(); }));
}

// The games menu of the start screen: a trophy on the title (it slides away with it) pops the
// leaderboard and achievements buttons out over a dimming layer, whose tap closes them again.
void BuildGamesMenu(Scene& scene, GameObject& canvas, Main& game, UIController& controller) {
  auto& menu = scene.CreateObject("buttonAnimation").AddComponent<ButtonAnimation>();
  menu.joystick = game.joystick;
  auto toggle = On(menu, [](ButtonAnimation& m) { m.OpenGoogleGamesMenu(); });
  Image& dim = ui::Picture(canvas, "gamesMenuBackground", LayoutBox::Fill(), Color::Bytes(10, 12, 30, 150));
  Button& shade = dim.gameObject().AddComponent<Button>();
  shade.targetGraphic = &dim;
  shade.onClick.AddListener(toggle);
  dim.gameObject().SetActive(false);
  menu.background = &dim.gameObject();

  struct PopOut {
    const char* name;
    const char* caption;
    Color color;
    float top;
    void (UIController::*press)();
  };
  for (PopOut p : {PopOut{"leaderboard", "LEADERBOARD", kBlue, 220, &UIController::OnButtonShowLeaderboard},
                   PopOut{"achievements", "ACHIEVEMENTS", kPurple, 370, &UIController::OnButtonShowAchievements}}) {
    auto press = p.press;
    Button& button = ui::LabelButton(canvas, p.name, LayoutBox::Rect(560, p.top, 460, 130), p.caption, 40, p.color,
                                     On(controller, [press](UIController& c) { (c.*press)(); }));
    GameObject& object = button.gameObject();
    object.layout.pivot = {1, 0};  // they grow out of the trophy's corner
    auto& animator = object.AddComponent<Animator>();
    std::string name = p.name;
    animator.AddState({.name = name + "1", .duration = 0.2f, .easing = Easing::EaseOut,
                       .tweens = {Tween::Active("", true, 0), Tween::Scale("", {0.2f, 0.2f, 1}, {1, 1, 1})}});
    animator.AddState({.name = name + "2", .duration = 0.15f, .easing = Easing::EaseIn,
                       .tweens = {Tween::Scale("", {1, 1, 1}, {0.2f, 0.2f, 1}), Tween::Active("", false, 1)}});
    object.SetActive(false);
    (name == "leaderboard" ? menu.leaderboard : menu.achievements) = &object;
  }

  GameObject& title = game.gamename->gameObject();
  Image& trophy = ui::Picture(title, "gamesMenuButton", LayoutBox::Rect(784, 70, 130, 130), kAmber,
                              "Pictures/button_round.png");
  Button& open = trophy.gameObject().AddComponent<Button>();
  open.targetGraphic = &trophy;
  open.onClick.AddListener(toggle);
  Image& icon = ui::Picture(trophy.gameObject(), "icon", LayoutBox::Fill(28, 28, 28, 28), Color::White(),
                            "Pictures/icon_trophy.png");
  icon.preserveAspect = true;
  icon.raycastTarget = false;
}

}  // namespace

void BuildEvadeInterface(Scene& scene, EvadeSceneBuild& build) {
  Main& game = *build.game;
  // The canvas lets the world show through: no background of its own.
  GameObject& canvas = parts::Canvas(scene, Color::Clear());

  // Start screen: the title above, the frame with the skin button below; both slide away.
  game.gamename = &Decoration(canvas, "gamename", {{0, 0}, {1, 0.25f}, {140, 0}, {-140, 0}, {0.5f, 0.5f}}, Picture("title"));
  Image& frame = ui::Picture(canvas, "bottomframe", {{0, 0.83f}, {1, 1}, {24, 0}, {-24, 80}, {0.5f, 0.5f}},
                             Color::Bytes(20, 24, 60, 110), "Pictures/button_rounded.png");
  frame.raycastTarget = false;
  game.bottomframe = &frame;
  Ref<Main> gameRef = &game;
  auto& ads = scene.CreateObject("admobHandler").AddComponent<GameAdmobHandler>();
  ads.saveDataManager = build.saveDataManager;
  ui::LabelButton(frame.gameObject(), "skinButton", LayoutBox::Rect(286, 140, 460, 140), "CHANGE SKIN", 50, kAmber,
                  On(game, [](Main& m) { m.ChangePlayerSkin(); }));
  game.lovePortrait = &Decoration(frame.gameObject(), "lovePortrait", LayoutBox::Rect(40, 110, 200, 200),
                                  Picture("love_portrait")).gameObject();
  game.stickers = &Decoration(frame.gameObject(), "stickers", LayoutBox::Rect(792, 110, 200, 200), Picture("stickers"))
                       .gameObject();
  game.lovePortrait->SetActive(false);
  game.stickers->SetActive(false);
  // The hint stands on the frame, and slides away with it as it fades.
  game.dragToStart = &Lettering(frame.gameObject(), "dragToStart", LayoutBox::Rect(30, 16, 972, 110), Main::kDragToStart, 42);

  Text& score = Lettering(canvas, "score", LayoutBox::Rect(240, 50, 600, 200), "0", 150);
  score.gameObject().SetActive(false);
  game.score = &score;

  // The joystick: a pad whose knob follows the finger; one unit of the knob's space is a unit of
  // the field, eighty interface units across. The pad takes the finger but draws nothing: the
  // field it lies over shows where a drag leads, and a full-screen blend would cost a software
  // frame dearly.
  Image& pad = ui::Picture(canvas, "joystick", LayoutBox::Rect(236, 660, 608, 800), Color::Clear());
  GameObject& space = pad.gameObject().AddChild("knobSpace");
  space.layout = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}};
  space.transform.scale = {80, 80, 1};
  Image& knob = ui::Picture(space, "knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-0.6f, -0.6f}, {0.6f, 0.6f}, {0.5f, 0.5f}},
                            Color::Bytes(255, 255, 255, 120), Picture("knob"));
  knob.raycastTarget = false;
  auto& drag = pad.gameObject().AddComponent<DragKnob>();
  drag.knob = &knob.gameObject();
  drag.limits = {-3.8f, -5, 7.6f, 10};
  drag.keySpeed = 4;
  auto& stick = pad.gameObject().AddComponent<Joystick>();
  stick.cam = build.camera;
  stick.joystick = &knob.gameObject();
  stick.character = build.character;
  stick.scriptmanager = build.character;
  drag.onPress.AddListener(On(stick, [](Joystick& j) { j.OnPointerDown(); }));
  drag.onRelease.AddListener(On(stick, [](Joystick& j) { j.OnPointerUp(); }));
  game.joystick = &pad.gameObject();

  // Padlocks over the character; those of skins 1 and 3 start their rewarded video.
  struct Padlock {
    const char* name;
    Ref<GameObject> Main::*field;
    int video;  // 0: no video unlocks it
  };
  for (Padlock p : {Padlock{"lockedImage1", &Main::lockedImage1, 1}, Padlock{"lockedImage2", &Main::lockedImage2, 0},
                    Padlock{"lockedImage3", &Main::lockedImage3, 2}}) {
    Button& lock = ui::IconButton(canvas, p.name, LayoutBox::Rect(430, 760, 220, 220), "Pictures/icon_lock.png", kNight,
                                  On(ads, [video = p.video](GameAdmobHandler& a) {
                                    if (video != 0) a.ShowRewardVideo(video);
                                  }));
    lock.gameObject().SetActive(false);
    game.*p.field = &lock.gameObject();
  }

  // What a run shows: the coin pop-ups, the slap button and the slap's flash.
  Ref<GameObject> Main::*popUps[6] = {&Main::epic, &Main::easy, &Main::good, &Main::pro, &Main::omg, &Main::mindblowing};
  const char* popUpNames[6] = {"epic", "easy", "good", "pro", "omg", "mindblowing"};
  const char* popUpPictures[6] = {"pop_epic", "pop_easy", "pop_good", "pop_pro", "pop_omg", "pop_mind_blowing"};
  for (int i = 0; i < 6; ++i) {
    GameObject& popUp = Decoration(canvas, popUpNames[i], LayoutBox::Rect(240, 300, 600, 260), Picture(popUpPictures[i]))
                            .gameObject();
    PopIn(popUp);
    popUp.SetActive(false);
    game.*popUps[i] = &popUp;
  }
  Image& slapButton = ui::Picture(canvas, "slapButton", LayoutBox::Rect(800, 1640, 220, 220), kGold, "Pictures/button_round.png");
  Button& slap = slapButton.gameObject().AddComponent<Button>();
  slap.targetGraphic = &slapButton;
  slap.onClick.AddListener(On(game, [](Main& m) { m.Slap(); }));
  Image& hand = ui::Picture(slapButton.gameObject(), "icon", LayoutBox::Fill(44, 44, 44, 44), Color::White(),
                            Picture("icon_slap"));
  hand.preserveAspect = true;
  hand.raycastTarget = false;
  PopIn(slapButton.gameObject(), 0.3f);
  slapButton.gameObject().SetActive(false);
  game.slapButton = &slapButton.gameObject();
  // The flash fades by itself; the object stays shown until the next pickup, as the game has it.
  Image& flash = ui::Picture(canvas, "slapEffect", LayoutBox::Fill(), Color::White(), Picture("slap_effect"));
  flash.raycastTarget = false;
  auto& fade = flash.gameObject().AddComponent<Animator>();
  fade.AddState({.name = "flash", .duration = 1.4f, .easing = Easing::EaseIn,
                 .tweens = {Tween::Fade("", Color::White(), Color::Clear())}});
  fade.defaultState = "flash";
  flash.gameObject().SetActive(false);
  game.slapEffect = &flash.gameObject();

  // The end of a run: the win's effect behind its panel, the game-over panel, the victory panel.
  Image& effect = ui::Picture(canvas, "endGameEffect", LayoutBox::Fill(), Color::White(), Picture("victory_effect"));
  effect.raycastTarget = false;
  effect.gameObject().SetActive(false);
  game.endGameEffect = &effect.gameObject();
  auto& controller = scene.CreateObject("uiController").AddComponent<UIController>();
  controller.endGameEffect = game.endGameEffect;
  controller.saveDataManager = build.saveDataManager;

  const LayoutBox panelBox = LayoutBox::Rect(120, 420, 840, 1008);
  Image& over = ui::Picture(canvas, "gameoverpanel", panelBox, Color::White(), Picture("panel_game_over"));
  PopIn(over.gameObject(), 0.85f);
  game.yourscore = &ui::Label(over.gameObject(), "yourscore", LayoutBox::Rect(40, 300, 760, 110), "", 64, Palette::kInk);
  game.yourscore->fontStyle = FontStyle::Bold;
  game.bestscore = &ui::Label(over.gameObject(), "bestscore", LayoutBox::Rect(40, 420, 760, 90), "", 50, Palette::kMutedInk);
  game.sendScoreButton = &ui::LabelButton(over.gameObject(), "sendScoreButton", LayoutBox::Rect(170, 580, 500, 150),
                                          "POST SCORE", 52, kGreen,
                                          On(controller, [](UIController& c) { c.OnButtonPostToLeaderboard(); }))
                              .gameObject();
  game.restartButton = &ui::LabelButton(over.gameObject(), "restartButton", LayoutBox::Rect(170, 580, 500, 150),
                                        "RESTART", 52, kRed,
                                        [gameRef, adsRef = Ref<GameAdmobHandler>(ads)] {
                                          // A new game, with the interstitial over it once loaded.
                                          if (gameRef) gameRef->RestartGame();
                                          if (adsRef) adsRef->ShowInterstitial();
                                        })
                            .gameObject();
  ServiceButtons(over.gameObject(), controller, 790);
  over.gameObject().SetActive(false);
  game.gameoverpanel = &over.gameObject();

  Image& won = ui::Picture(canvas, "endGamePanel", panelBox, Color::White(), Picture("panel_victory"));
  PopIn(won.gameObject(), 0.85f);
  game.endscore = &ui::Label(won.gameObject(), "endscore", LayoutBox::Rect(40, 330, 760, 120), "", 68, Palette::kInk);
  game.endscore->fontStyle = FontStyle::Bold;
  ui::LabelButton(won.gameObject(), "sendScoreButton", LayoutBox::Rect(170, 580, 500, 150), "POST SCORE", 52,
                  kGreen, On(controller, [](UIController& c) { c.OnButtonPostToLeaderboard(); }));
  ServiceButtons(won.gameObject(), controller, 790);
  won.gameObject().SetActive(false);
  game.endGamePanel = &won.gameObject();

  BuildGamesMenu(scene, canvas, game, controller);

  parts::BackButtonWithKey(scene, canvas, [gameRef] {
    if (gameRef) gameRef->Back();
  });
}

}  // namespace vz
