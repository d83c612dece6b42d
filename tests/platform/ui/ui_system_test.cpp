#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_pass.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A panel that slides 1000 units in one second, and a button whose tint shows its state.
struct Panel {
  GameObject* object = nullptr;
  Animator* animator = nullptr;
  Button* button = nullptr;

  void Build(Scene& scene) {
    object = &scene.CreateObject("panel");
    animator = &object->AddComponent<Animator>();
    AnimatorState slide;
    slide.name = "slide";
    slide.duration = 1;
    slide.easing = Easing::Linear;
    slide.tweens = {Tween::Move("", {0, 0, 0}, {1000, 0, 0})};
    animator->AddState(slide);
    object->AddComponent<Image>();
    button = &object->AddComponent<Button>();
    button->colors.disabledColor = Color::Bytes(10, 20, 30);
    button->colors.fadeDuration = 0;
  }
  void Start() {
    animator->Play("slide");
    button->interactable = false;
  }
  float x() const { return object->transform.position.x; }
  Color tint() const { return object->GetComponent<Image>()->tint; }
};

TEST(UiSystem, StepsWhatWasMadeWhileItWasInstalledAndGoesQuietOnceGone) {
  struct Case {
    const char* name;
    bool installed;
    float xAfterHalfASecond;
    Color tint;
  };
  const Case cases[] = {
      {"installed", true, 500, Color::Bytes(10, 20, 30)},
      {"none installed", false, 0, Color::White()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine t;
    std::optional<test::Installed<UiSystem>> ui;
    if (c.installed) ui.emplace(t.engine());
    Panel panel;
    t.Load([&](Scene& scene) { panel.Build(scene); });
    panel.Start();
    t.Frame(0.25);
    t.Frame(0.25);
    EXPECT_FLOAT_EQ(panel.x(), c.xAfterHalfASecond);
    EXPECT_EQ(panel.tint(), c.tint);

    ui.reset();  // the engine runs on without its UI: nothing steps, nothing breaks
    t.Frame(0.25);
    EXPECT_FLOAT_EQ(panel.x(), c.xAfterHalfASecond);
  }
}

// A screen is drawn right after the frame that switched to it, before any frame of its own ran:
// what that frame shows must already be the screen's settled look, not its raw build.
TEST(UiSystem, TheFrameThatSwitchesToAScreenDrawsItLaidOutAndTinted) {
  test::TestEngine t;
  test::Installed<UiSystem> ui(t.engine());
  GameObject* second = nullptr;
  Image* hidden = nullptr;
  SceneManager::AddToBuild("Screen", [&](SceneLoadContext& context) {
    GameObject& canvas = context.scene().CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& cards = canvas.AddChild("cards");
    cards.layout = LayoutBox::Fill();
    auto& grid = cards.AddComponent<GridLayoutGroup>();
    grid.columns = 2;
    grid.cellSize = {400, 300};
    for (const char* name : {"first", "second"}) cards.AddChild(name).AddComponent<Image>();
    second = cards.children()[1].get();
    // A button with nothing to do yet, shown as hidden.
    GameObject& back = canvas.AddChild("back");
    back.layout = LayoutBox::Rect(20, 20, 100, 100);
    hidden = &back.AddComponent<Image>();
    auto& button = back.AddComponent<Button>();
    button.colors.disabledColor = Color::Clear();
    button.interactable = false;
  });
  SceneManager::LoadScene("Screen");
  t.Frame();

  test::ExpectRect(Layout::WorldRect(*second), 400, 0, 400, 300);
  EXPECT_EQ(hidden->tint, Color::Clear());
  UiPass pass;
  DrawList switched, next;
  pass.Build(switched);
  t.Frame();
  pass.Build(next);
  EXPECT_EQ(switched.Signature(), next.Signature());
}

// Only buttons that are awake and shown are stepped; one shown again takes its state's tint at
// once, whether or not it is enabled, and one made inside a hidden panel steps once it shows.
TEST(UiSystem, StepsTheTintsOfShownButtonsAndCatchesUpOnesShownAgain) {
  test::TestEngine t;
  test::Installed<UiSystem> ui(t.engine());
  GameObject* panel = nullptr;
  Button* shown = nullptr;
  Button* off = nullptr;
  Button* late = nullptr;
  auto make = [](GameObject& parent, const char* name) {
    GameObject& o = parent.AddChild(name);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.colors.normalColor = Color::Bytes(100, 100, 100);
    b.colors.disabledColor = Color::Bytes(10, 20, 30);
    b.colors.fadeDuration = 0.5f;
    return &b;
  };
  t.Load([&](Scene& scene) {
    panel = &scene.CreateObject("panel");
    shown = make(*panel, "shown");
    off = make(*panel, "off");
  });
  auto tint = [](Button* b) { return b->gameObject().GetComponent<Image>()->tint; };
  t.Frame();
  EXPECT_EQ(tint(shown), Color::Bytes(100, 100, 100)) << "the first tint is instant";
  panel->SetActive(false);
  late = make(*panel, "late");
  shown->interactable = false;
  off->enabled = false;
  off->colors.normalColor = Color::Bytes(50, 60, 70);
  t.Frame();
  EXPECT_EQ(tint(shown), Color::Bytes(100, 100, 100)) << "hidden: not stepped";
  EXPECT_EQ(tint(late), Color::White());
  panel->SetActive(true);
  t.Frame();
  EXPECT_EQ(tint(shown), Color::Bytes(10, 20, 30)) << "shown again: its state's tint at once";
  EXPECT_EQ(tint(off), Color::Bytes(50, 60, 70)) << "not enabled: the normal tint";
  EXPECT_EQ(tint(late), Color::Bytes(100, 100, 100));
}

}  // namespace
}  // namespace vz
