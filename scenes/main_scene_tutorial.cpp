/*
 * Builds the tutorial card with its pages and buttons, and wires it to the play-games controller.
 * Button taps go to the controller, while pages change through the animator: each trigger enters a
 * state of the same name, whose zero-length tweens switch pages and buttons on or off. The exit
 * state closes the sliding card, which is deactivated once its menu reports that it is no longer
 * open. The controller gets the menu and the blocker through its fields.
 */
#include "scenes/main_scene_tutorial.h"

#include <string>
#include <vector>

#include "content/palette.h"
#include "menus/header_manager.h"
#include "online/play_games_controller.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/side_menu.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_style.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr float kWidth = 1000;
constexpr float kHeight = 860;
constexpr float kStrip = 160;
constexpr float kInset = 14;

struct Page {
  const char* name;  // the page's object, named after the trigger that shows it
  const char* title;
  const char* body;
};
// What a first start needs to know; the last page offers to sign in.
const Page kPages[] = {
    {"text1", "Welcome, slapper!",
     "Tap any button and hear the sound at once. Eight menus hold the catchphrases, reactions, musics, Italian "
     "and therapy time, and the random button picks one for you."},
    {"text2", "Keep your favourites",
     "Tap the star at the top, then the sounds you love: up to 29 of them wait for you in Favorites. The share "
     "button beside it sends a sound to a friend."},
    {"text3", "Games and memes",
     "Three mini-games with leaderboards and achievements, and a feed of fresh memes. They need the internet, "
     "and the games need you signed in. The menu at the top left has it all."},
    {"buttons1", "Sign in now?",
     "Signed in, your scores reach the leaderboards and your achievements are kept. You can change this any "
     "time in the side menu."},
};

// Shows the page of `shown` with its controls and hides the others, at once.
AnimatorState ShowPage(const char* state, const char* shown) {
  // Every state sets all four pages and all four buttons, so the result does not depend on the
  // page shown before. For "text2" it turns on text2, nextButton and skipButton and turns off the
  // other five objects.
  AnimatorState s;
  s.name = state;
  s.duration = 0;
  // Building a string makes this compare text; two const char* would compare addresses.
  for (const Page& page : kPages) s.tweens.push_back(Tween::Active(page.name, std::string(page.name) == shown, 0));
  const bool last = std::string(shown) == "buttons1";
  s.tweens.push_back(Tween::Active("nextButton", !last, 0));
  s.tweens.push_back(Tween::Active("skipButton", !last, 0));
  s.tweens.push_back(Tween::Active("signInButton", last, 0));
  s.tweens.push_back(Tween::Active("notNowButton", last, 0));
  return s;
}

}  // namespace

void BuildMainSceneTutorial(MainSceneBuild& build) {
  GameObject& canvas = *build.canvas;
  PlayGamesController& c = *build.playGamesController;
  Ref<PlayGamesController> controller = &c;

  // Behind the tutorial, when it opens online: the screen waits for it.
  Image& blocker = ui::Picture(canvas, "tutorialBackBlocker", LayoutBox::Fill(), Color{0.08f, 0.08f, 0.16f, 0.5f});
  blocker.gameObject().SetActive(false);
  c.tutorialBackBlocker = &blocker.gameObject();

  // The card takes the header's colour as the menus change it; its page lies inset on it in white.
  Image& card = ui::Picture(canvas, "tutorialMenu", LayoutBox::Rect((1080 - kWidth) / 2, 1920 - kHeight - 40, kWidth, kHeight),
                            style::kMainMenu.header, style::kRounded);
  build.headerManager->tutorialOverlay = &card;
  GameObject& tutorial = card.gameObject();
  auto& slide = tutorial.AddComponent<SideMenu>();
  slide.side = SideMenu::Side::Bottom;
  slide.duration = 0.4f;
  c.tutorialMenu = &slide;
  ui::Picture(tutorial, "page", LayoutBox::Fill(kInset, kStrip, kInset, kInset), Color::White(), style::kRounded)
      .raycastTarget = false;

  for (const Page& page : kPages) {
    GameObject& holder = ui::Panel(tutorial, page.name, LayoutBox::Fill());
    Text& title = ui::Label(holder, "title", LayoutBox::Rect(60, 0, kWidth - 120, kStrip), page.title, 56,
                            Palette::kOnColour, TextAnchor::MiddleLeft);
    title.fontStyle = FontStyle::Bold;
    Text& body = ui::Label(holder, "body", LayoutBox::Rect(70, kStrip + 40, kWidth - 140, 420), page.body, 42,
                           Palette::kInk, TextAnchor::UpperLeft);
    body.lineSpacing = 1.2f;
    // Starts on the first page. Together with hiding signInButton and notNowButton below, this
    // matches what the "text1" state sets.
    holder.SetActive(std::string(page.name) == "text1");
  }

  // On the 860-high card the title strip ends at 160, the body runs from 200 to 620 and the
  // buttons from 680 to 800, which leaves 60 units above and below the buttons.
  constexpr float kButtonTop = kHeight - 180;
  auto bind = [&](Button& button, const std::function<void(PlayGamesController&)>& call) {
    // Copies `controller` and `call` into the listener, since the parameter and the locals are
    // gone by the time of a tap.
    button.onClick.AddListener([controller, call] {
      if (controller) call(*controller);
    });
  };
  // Next spans x 600 to 940 and Sign in 540 to 940 at the same height, so only one of them may be
  // active at a time; the same goes for Skip and Not now on the left.
  Button& next = ui::LabelButton(tutorial, "nextButton", LayoutBox::Rect(kWidth - 60 - 340, kButtonTop, 340, 120), "Next",
                                 46, Palette::kAccent);
  bind(next, [](PlayGamesController& p) { p.TutorialHandler(); });
  Button& skip = ui::LabelButton(tutorial, "skipButton", LayoutBox::Rect(60, kButtonTop, 280, 120), "Skip", 42,
                                 Color::Bytes(236, 238, 248));
  skip.gameObject().GetComponentInChildren<Text>()->color = Palette::kInk;
  bind(skip, [](PlayGamesController& p) { p.ExitTutorial(1); });
  Button& signIn = ui::LabelButton(tutorial, "signInButton", LayoutBox::Rect(kWidth - 60 - 400, kButtonTop, 400, 120),
                                   "Sign in", 46, Palette::kAccent);
  // Sign in passes 0, where Skip and Not now both pass 1.
  bind(signIn, [](PlayGamesController& p) { p.ExitTutorial(0); });
  Button& notNow = ui::LabelButton(tutorial, "notNowButton", LayoutBox::Rect(60, kButtonTop, 340, 120), "Not now", 42,
                                   Color::Bytes(236, 238, 248));
  notNow.gameObject().GetComponentInChildren<Text>()->color = Palette::kInk;
  bind(notNow, [](PlayGamesController& p) { p.ExitTutorial(1); });
  signIn.gameObject().SetActive(false);
  notNow.gameObject().SetActive(false);

  // Each trigger shows its page; "exit" slides the card away.
  auto& animator = tutorial.AddComponent<Animator>();
  animator.unscaledTime = true;
  for (const Page& page : kPages) {
    // A page added to kPages gets its holder, state and transition from these loops, but the
    // choice of buttons stays tied to the name "buttons1".
    animator.AddState(ShowPage(page.name, page.name));
    animator.anyStateTransitions.push_back({page.name, page.name});
  }
  AnimatorState exit;
  exit.name = "exit";
  exit.duration = 0;
  // The listener goes on the state that AddState returns, because `exit` itself has been moved
  // from. The card stays active here so that its 0.4 second slide can be seen.
  animator.AddState(std::move(exit)).onEnd.AddListener([tutorialMenu = Ref<SideMenu>(&slide)] {
    if (tutorialMenu) tutorialMenu->Close();
  });
  animator.anyStateTransitions.push_back({"exit", "exit"});
  // Away once it has slid out: nothing of it is walked or drawn any more.
  slide.onStateChanged.AddListener([tutorialMenu = Ref<SideMenu>(&slide)] {
    if (tutorialMenu && !tutorialMenu->IsOpen()) tutorialMenu->gameObject().SetActive(false);
  });
  tutorial.SetActive(false);
}

}  // namespace vz
