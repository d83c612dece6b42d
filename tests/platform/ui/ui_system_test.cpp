#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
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

}  // namespace
}  // namespace vz
