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

}  // namespace
}  // namespace vz
