/*
 * Lets a vertical group place its children during a frame and checks the world rectangles that
 * result. One group stretches its children across the width and grows to fit them; the other keeps
 * their widths, centres them and takes a label's height from its text.
 */
#include "platform/ui/vertical_layout_group.h"

#include <gtest/gtest.h>

#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;
using test::ExpectRect;

TEST(VerticalLayoutGroup, StacksActiveChildrenAndSizesItsContent) {
  test::UiFixture ui;
  GameObject* content = nullptr;
  ui.Load([&](GameObject& canvas) {
    GameObject& viewport = Box(canvas, "viewport", 0, 100, 1000, 500);
    content = &viewport.AddChild("content");
    content->layout = {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}};
    auto& group = content->AddComponent<VerticalLayoutGroup>();
    // Left, top, right, bottom. The children are thus 1000 - 10 - 30 = 960 wide, whatever width
    // they were given.
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    group.fitHeight = true;
    Box(*content, "a", 0, 0, 50, 100);
    Box(*content, "hidden", 0, 0, 50, 999).SetActive(false);
    Box(*content, "b", 0, 0, 50, 200);
  });
  ui.Frame();
  ExpectRect(Layout::WorldRect(*content->FindChild("a")), 10, 120, 960, 100);
  // 100 + 20 + 100 + 5 = 225: the inactive child takes neither its height nor a second gap.
  ExpectRect(Layout::WorldRect(*content->FindChild("b")), 10, 225, 960, 200);
  EXPECT_FLOAT_EQ(Layout::WorldRect(*content).height, 20 + 100 + 5 + 200 + 40);

  content->FindChild("hidden")->SetActive(true);
  ui.Frame();
  EXPECT_FLOAT_EQ(Layout::WorldRect(*content->FindChild("b")).y, 100 + 20 + 100 + 5 + 999 + 5);
}

TEST(VerticalLayoutGroup, CanGiveChildrenTheirTextHeightAndAlignThem) {
  test::UiFixture ui;
  GameObject* label = nullptr;
  GameObject* icon = nullptr;
  ui.Load([&](GameObject& canvas) {
    GameObject& box = Box(canvas, "box", 0, 0, 400, 100, false);
    auto& group = box.AddComponent<VerticalLayoutGroup>();
    group.childControlHeight = true;
    group.childControlWidth = false;
    group.childAlignment = LayoutGroup::Alignment::Center;
    label = &Box(box, "label", 0, 0, 400, 10, false);
    auto& text = label->AddComponent<Text>();
    text.fontSize = 20;  // the estimate: 10 units a character, 24 a line
    text.text = "aaaa bbbb cccc dddd";  // 19 characters, 190 units: one line per 2 words at 100 wide
    // The height of 10 is there to be replaced by that of the wrapped text.
    label->layout = LayoutBox::Rect(0, 0, 100, 10);
    icon = &Box(box, "icon", 0, 0, 60, 60);
  });
  ui.Frame();
  // Two lines of 24 make 48, and (400 - 100) / 2 = 150 centres it. The icon has no text and keeps
  // its 60, starting right below at 48.
  ExpectRect(Layout::WorldRect(*label), 150, 0, 100, 48);
  ExpectRect(Layout::WorldRect(*icon), 170, 48, 60, 60);
}

}  // namespace
}  // namespace vz
