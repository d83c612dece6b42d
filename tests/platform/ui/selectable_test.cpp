#include "platform/ui/selectable.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

const Color kImage = Color::Bytes(200, 100, 50);

struct TintScene {
  test::UiFixture ui;
  Button* button = nullptr;
  Image* image = nullptr;
  TintScene() {
    ui.Load([&](GameObject& canvas) {
      GameObject& o = Box(canvas, "button", 0, 0, 200, 200);
      image = o.GetComponent<Image>();
      image->color = kImage;
      button = &o.AddComponent<Button>();  // takes the image on its object as its target
      button->colors.normalColor = Color::Bytes(255, 255, 255);
      button->colors.highlightedColor = Color::Bytes(250, 250, 250);
      button->colors.pressedColor = Color::Bytes(128, 128, 128);
      button->colors.disabledColor = Color::Bytes(200, 200, 200, 128);
      button->colors.fadeDuration = 0;
    });
    ui.Frame();
  }
};

TEST(Selectable, TheTargetShowsTheTintOfTheButtonsState) {
  TintScene s;
  EXPECT_EQ(s.image->tint, Color::Bytes(255, 255, 255));
  s.ui.Move(100, 100);
  s.ui.Frame();
  EXPECT_EQ(s.image->tint, Color::Bytes(250, 250, 250));
  s.ui.Down(100, 100);
  s.ui.Frame();
  EXPECT_EQ(s.button->CurrentState(), Selectable::State::Pressed);
  EXPECT_EQ(s.image->DrawColor(), kImage * Color::Bytes(128, 128, 128));
  s.ui.Move(500, 500);  // held but off the button: no longer pressed-looking
  s.ui.Frame();
  EXPECT_EQ(s.image->tint, Color::Bytes(255, 255, 255));
  s.ui.Up(500, 500);
  s.button->interactable = false;
  s.ui.Frame();
  EXPECT_EQ(s.image->tint, Color::Bytes(200, 200, 200, 128));
  s.button->interactable = true;
  s.button->enabled = false;  // off, not disabled-looking
  s.ui.Frame();
  EXPECT_EQ(s.image->tint, Color::Bytes(255, 255, 255));
}

TEST(Selectable, TintsFadeInRealTimeAndScaleByTheMultiplier) {
  TintScene s;
  s.button->colors.fadeDuration = 0.1f;
  s.button->colors.colorMultiplier = 2;
  s.button->colors.pressedColor = {0.2f, 0.4f, 0.6f, 0.5f};
  s.button->colors.normalColor = {0.4f, 0.4f, 0.4f, 0.5f};
  s.ui.Frame(0.05);
  EXPECT_EQ(s.button->TargetTint(), (Color{0.8f, 0.8f, 0.8f, 1}));
  s.ui.Frame(0.1);
  EXPECT_EQ(s.image->tint, (Color{0.8f, 0.8f, 0.8f, 1}));
  Time::SetTimeScale(0);  // a paused game does not freeze the buttons
  s.ui.Down(100, 100);
  s.ui.Frame(0.05);
  Color half = s.image->tint;
  EXPECT_NEAR(half.r, 0.6f, 1e-4);
  EXPECT_NEAR(half.b, 0.9f, 1e-4);  // halfway to 0.6 doubled and clamped to 1
  s.ui.Frame(0.05);
  EXPECT_NEAR(s.image->tint.r, 0.4f, 1e-4);
  EXPECT_NEAR(s.image->tint.g, 0.8f, 1e-4);
  EXPECT_NEAR(s.image->tint.b, 1.0f, 1e-4);
}

// A tap leaves no mark: once released, the button looks as it did before the pointer came, with a
// mouse resting on it as with a lifted finger, however long it rests there. Hover highlights again
// only after the pointer has left and come back.
TEST(Selectable, AfterATapTheButtonLooksUntouchedUntilThePointerComesBack) {
  struct Case {
    const char* name;
    int pointer;
  };
  const Case cases[] = {{"mouse", EventSystem::kMousePointer}, {"finger", 3}};
  const Color normal = Color::Bytes(255, 255, 255), highlighted = Color::Bytes(250, 250, 250);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TintScene s;
    s.ui.Move(100, 100, c.pointer);
    s.ui.Down(100, 100, c.pointer);
    s.ui.Frame();
    EXPECT_EQ(s.button->CurrentState(), Selectable::State::Pressed);
    s.ui.Up(100, 100, c.pointer);
    s.ui.Frame();
    for (int i = 0; i < 180; ++i) s.ui.Frame();  // three seconds at rest over it
    EXPECT_EQ(s.button->CurrentState(), Selectable::State::Normal);
    EXPECT_EQ(s.image->tint, normal);
    if (c.pointer != EventSystem::kMousePointer) continue;
    s.ui.Move(120, 130);  // still over it: nothing new
    s.ui.Frame();
    EXPECT_EQ(s.image->tint, normal);
    s.ui.Move(500, 500);
    s.ui.Move(100, 100);
    s.ui.Frame();
    EXPECT_EQ(s.image->tint, highlighted);
  }
}

}  // namespace
}  // namespace vz
