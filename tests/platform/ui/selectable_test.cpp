#include "platform/ui/selectable.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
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

TEST(Toggle, ATapOrSetIsOnFlipsItAndRaisesTheEventOnChangesOnly) {
  test::UiFixture ui;
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  std::vector<bool> changes;
  ui.Load([&](GameObject& canvas) {
    GameObject& o = Box(canvas, "toggle", 0, 0, 100, 100);
    check = Box(o, "check", 10, 10, 80, 80).GetComponent<Image>();
    toggle = &o.AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  });
  EXPECT_FALSE(check->enabled);
  ui.Tap(50, 50);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled);
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  toggle->SetIsOnWithoutNotify(true);
  toggle->interactable = false;
  ui.Tap(50, 50);  // on the check mark, which passes its tap up to the toggle
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(Slider, PressAndDragSetTheValueAcrossItsRectangle) {
  test::UiFixture ui;
  Slider* slider = nullptr;
  GameObject* fill = nullptr;
  std::vector<float> values;
  ui.Load([&](GameObject& canvas) {
    GameObject& o = Box(canvas, "slider", 100, 0, 400, 50);
    fill = &o.AddChild("fill");
    fill->layout = LayoutBox::Fill();
    slider = &o.AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->fillRect = fill;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  });
  ui.Down(200, 25);
  ui.Frame();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  EXPECT_FLOAT_EQ(fill->layout.anchorMax.x, 0.25f);
  ui.Move(460, 25);
  ui.Move(900, 25);
  ui.Up(900, 25);
  ui.Frame();
  EXPECT_EQ(values, (std::vector<float>{2.5f, 9, 10}));
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  slider->SetValue(-5);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
  EXPECT_EQ(values.size(), 5u);
}

}  // namespace
}  // namespace vz
