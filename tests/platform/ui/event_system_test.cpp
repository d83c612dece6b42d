/*
 * Feeds presses, moves and releases into the event system and checks which object hears of them
 * and in what order. A raycast finds the topmost graphic that takes taps, and the event passes
 * from there up to an object with an enabled handler. That object is remembered until the release,
 * which ends in a click or in a plain up. Queued pointer input takes effect when a frame runs.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

// Writes down the pointer events its object receives.
class Recorder : public Behaviour, public PointerHandler {
 public:
  // Must be set before a pointer event arrives, because Note writes through it. Recorders can
  // share one vector, which keeps the events of several objects in a single order.
  std::vector<std::string>* log = nullptr;
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnPointerCancel(const PointerEventData&) override { Note("cancel"); }

 private:
  void Note(const char* what) { log->push_back(gameObject().name + ":" + what); }
};

TEST(EventSystem, TheTopmostTapTakerGetsTheTapSoAnOverlayBlocksTheButtonBelow) {
  test::UiFixture ui;
  int below = 0, overlayTaps = 0;
  GameObject *overlay = nullptr, *glass = nullptr, *button = nullptr;
  ui.Load([&](GameObject& canvas) {
    button = &Box(canvas, "button", 100, 100, 200, 100);
    button->AddComponent<Button>().onClick.AddListener([&] { ++below; });
    Box(*button, "icon", 10, 10, 50, 50);  // a child's image passes its tap up to the button
    Box(canvas, "caption", 100, 100, 200, 100, false).AddComponent<Text>().text = "labels let taps through";
    glass = &Box(canvas, "glass", 100, 100, 200, 100);
    // Covers the button completely, but with raycastTarget off it is passed over.
    glass->GetComponent<Image>()->raycastTarget = false;
    overlay = &Box(canvas, "overlay", 100, 100, 200, 100);
    overlay->AddComponent<Button>().onClick.AddListener([&] { ++overlayTaps; });
    overlay->SetActive(false);
  });
  // Raycast returns the graphic that was hit, here the icon, and not the button that will get the
  // click.
  EXPECT_EQ(EventSystem::Raycast({120, 120}), button->FindChild("icon"));
  // The icon spans 110 to 160 on both axes, so this tap lands on it, while (250, 150) hits the
  // bare button. Both count as clicks of the same button.
  ui.Tap(120, 120);
  ui.Tap(250, 150);
  EXPECT_EQ(below, 2);

  overlay->SetActive(true);
  EXPECT_EQ(EventSystem::Raycast({150, 150}), overlay);
  ui.Tap(150, 150);
  EXPECT_EQ(below, 2);
  EXPECT_EQ(overlayTaps, 1);

  overlay->RemoveComponent(*overlay->GetComponent<Button>());  // a bare blocker still takes the tap
  ui.Tap(150, 150);
  EXPECT_EQ(below, 2);
  EXPECT_EQ(EventSystem::Raycast({50, 50}), nullptr);
}

TEST(EventSystem, ObjectsKeptAcrossLoadsLieOverTheActiveScene) {
  test::UiFixture ui;
  int below = 0, kept = 0;
  ui.Load([&](GameObject& canvas) {
    Box(canvas, "button", 0, 0, 1080, 1920).AddComponent<Button>().onClick.AddListener([&] { ++below; });
  });
  GameObject& interstitial = SceneManager::GetActiveScene()->CreateObject("interstitial");
  interstitial.AddComponent<Canvas>();
  interstitial.AddComponent<Image>();
  interstitial.AddComponent<Button>().onClick.AddListener([&] { ++kept; });
  // Takes the object out of the active scene, which puts its canvas above the scene's own.
  SceneManager::DontDestroyOnLoad(interstitial);
  ui.Tap(500, 500);
  EXPECT_EQ(kept, 1);
  interstitial.SetActive(false);
  // The same spot now reaches the scene's button, since an inactive object takes no taps.
  ui.Tap(500, 500);
  EXPECT_EQ(below, 1);
}

TEST(EventSystem, ClickNeedsReleaseOverThePressedObjectAndUpAlwaysGoesToIt) {
  struct Step {
    PointerPhase phase;
    float x, y;
    // A step is the mouse unless it names an id. The case with id 3 is a finger, which cannot
    // hover and so leaves the object after the click, while a mouse stays over it.
    int id = EventSystem::kMousePointer;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  // Up goes to the pressed object wherever the pointer is by then; a click also needs the pointer
  // to be back over that object. In the last case the move to `b` is noted before the up, and `b`
  // gets neither up nor click because it was not pressed.
  const Case cases[] = {
      {"tap", {{PointerPhase::Down, 150, 150}, {PointerPhase::Up, 150, 150}}, {"a:enter", "a:down", "a:up", "a:click"}},
      {"slide off and release outside",
       {{PointerPhase::Down, 150, 150}, {PointerPhase::Move, 50, 50}, {PointerPhase::Up, 50, 50}},
       {"a:enter", "a:down", "a:exit", "a:up"}},
      {"slide off and back",
       {{PointerPhase::Down, 150, 150}, {PointerPhase::Move, 50, 50}, {PointerPhase::Move, 160, 150}, {PointerPhase::Up, 160, 150}},
       {"a:enter", "a:down", "a:exit", "a:enter", "a:up", "a:click"}},
      {"a finger leaves when lifted",
       {{PointerPhase::Down, 150, 150, 3}, {PointerPhase::Up, 150, 150, 3}},
       {"a:enter", "a:down", "a:up", "a:click", "a:exit"}},
      {"release over another handler",
       {{PointerPhase::Down, 150, 150}, {PointerPhase::Up, 450, 150}},
       {"a:enter", "a:down", "a:exit", "b:enter", "a:up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::UiFixture ui;
    std::vector<std::string> log;
    ui.Load([&](GameObject& canvas) {
      Box(canvas, "a", 100, 100, 200, 200).AddComponent<Recorder>().log = &log;
      Box(canvas, "b", 400, 100, 200, 200).AddComponent<Recorder>().log = &log;
    });
    // The steps are queued together and handled in one frame, so each must be worked through in
    // its order and not merged into the last position.
    for (const Step& s : c.steps) ui.t.engine().input().QueuePointer({s.phase, s.x, s.y, s.id});
    ui.Frame();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(ui.events.PressedObject(), nullptr);
  }
}

TEST(EventSystem, DisabledAndNonInteractableButtonsDoNotClick) {
  test::UiFixture ui;
  int clicks = 0;
  Button* button = nullptr;
  ui.Load([&](GameObject& canvas) {
    button = &Box(canvas, "button", 0, 0, 200, 200).AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
  });
  button->enabled = false;
  ui.Down(100, 100);
  ui.Frame();
  EXPECT_EQ(ui.events.PressedObject(), nullptr);  // a disabled component is no handler
  // Ends this press while the button is still disabled, so that the next Down starts with nothing
  // pressed.
  ui.Up(100, 100);
  ui.Frame();
  button->enabled = true;
  button->interactable = false;
  ui.Down(100, 100);
  ui.Frame();
  EXPECT_EQ(ui.events.PressedObject(), &button->gameObject());  // it still takes the tap, and ignores it
  ui.Up(100, 100);
  ui.Frame();
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  // Queues the tap and no more; the frame after it delivers the click. This shows that the zero
  // above came from the two flags and not from a button that could never click.
  EventSystem::QueueTap(ui.t.engine().input(), button->gameObject());
  ui.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, ContentScrolledOutOfItsViewCannotBeTapped) {
  test::UiFixture ui;
  int clicks = 0;
  ui.Load([&](GameObject& canvas) {
    GameObject& view = Box(canvas, "view", 0, 0, 500, 300, false);
    view.AddComponent<ScrollRect>();
    // The item spans y from 250 to 350 and the view ends at 300, so just its upper 50 units can be
    // tapped: 280 hits and 320 does not.
    Box(view, "item", 0, 250, 500, 100).AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  });
  ui.Tap(100, 320);  // inside the item's rectangle but below the view
  EXPECT_EQ(clicks, 0);
  ui.Tap(100, 280);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vz
