/*
 * Builds one canvas and checks what DrawList::Collect returns for it: the order of the graphics
 * and the colour, shape and clip they carry. A parent comes before its children and an earlier
 * sibling before a later one, so later items lie on top. Inactive objects, disabled images and
 * graphics scrolled out of view are left out.
 */
#include "platform/ui/draw_list.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

TEST(DrawList, GraphicsComeBackToFrontWithTintedColoursAndClipping) {
  test::UiFixture ui;
  ui.Load([&](GameObject& canvas) {
    GameObject& back = Box(canvas, "background", 0, 0, 1080, 1920);
    back.GetComponent<Image>()->color = Color::Bytes(10, 20, 30);
    GameObject& button = Box(canvas, "button", 100, 100, 200, 100);
    button.AddComponent<Button>().colors.normalColor = {0.5f, 0.5f, 0.5f, 1};
    button.AddComponent<Outline>().effectColor = {1, 0, 0, 1};
    auto& label = Box(button, "label", 0, 0, 200, 100, false).AddComponent<Text>();
    label.text = "Play";
    GameObject& view = Box(canvas, "view", 0, 500, 1080, 300, false);
    view.AddComponent<ScrollRect>();
    Box(view, "visible", 0, 250, 100, 100);
    // Starts at 400 in a view 300 high, so it is dropped. `visible` runs from 250 to 350, partly
    // inside, and stays.
    Box(view, "below", 0, 400, 100, 100);
    Box(canvas, "hidden", 0, 0, 10, 10).SetActive(false);
    Box(canvas, "off", 0, 0, 10, 10).GetComponent<Image>()->enabled = false;
  });
  ui.Frame();
  auto items = DrawList::Collect();
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"background", "button", "label", "visible"}));

  EXPECT_EQ(items[0].color, Color::Bytes(10, 20, 30));
  EXPECT_EQ(items[1].color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_NE(items[1].outline, nullptr);
  EXPECT_EQ(items[1].rect, (Rect{100, 100, 200, 100}));
  // The pivot is a point on the canvas: 100 + 200 / 2 and 100 + 100 / 2.
  EXPECT_EQ(items[1].pivot, (Vec2{200, 150}));
  EXPECT_NE(items[2].text, nullptr);
  EXPECT_FALSE(items[2].clip.has_value());
  // The clip is the view's whole rectangle, not its overlap with the item.
  EXPECT_EQ(items[3].clip, (Rect{0, 500, 1080, 300}));
}

}  // namespace
}  // namespace vz
