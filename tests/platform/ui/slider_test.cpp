/*
 * Drags a pointer over a slider and then sets its value from code, recording the change events. A
 * position becomes a fraction of the rectangle's width, which drives both the value and the fill's
 * right anchor.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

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
  // From the left edge at 100: (460 - 100) / 400 of 10 is 9, while 900 lies past the right edge
  // and is held at 10.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 9, 10}));
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  slider->SetValue(-5);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
  // The two SetValue calls add one event each to the three from the drag.
  EXPECT_EQ(values.size(), 5u);
}

}  // namespace
}  // namespace vz
