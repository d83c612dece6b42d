/*
 * Moves the keyboard focus around a small screen of buttons and checks which object holds it after
 * each key. Presses go through the engine's input queue, and the focus is read back from the UI
 * system by object name. Each button counts its clicks under its name, so the tests can tell a
 * press that reached its target from one that went elsewhere. A scrolled list and a sheet laid
 * over the top row check that focus follows what can be reached.
 */
#include "platform/ui/keyboard_focus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

// Two buttons on a row, one below the first, a greyed one, and a 400-high list of five 200-high
// items at y 800 (three of them scrolled out of it); a sheet can cover the top row.
struct FocusScene {
  test::UiFixture ui;
  std::map<std::string, int> clicks;
  GameObject* sheet = nullptr;
  ScrollRect* list = nullptr;

  FocusScene() {
    ui.Load([&](GameObject& canvas) {
      AddButton(canvas, "a", 100, 100);
      AddButton(canvas, "b", 600, 100);
      AddButton(canvas, "c", 100, 400);
      AddButton(canvas, "greyed", 600, 400).interactable = false;
      GameObject& view = test::Box(canvas, "list", 0, 800, 1080, 400);
      GameObject& content = view.AddChild("content");
      content.layout = {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}};
      // The fit makes the content 5 * 200 = 1000 high in a 400-high view, which leaves 600 to
      // scroll.
      content.AddComponent<VerticalLayoutGroup>().fitHeight = true;
      for (int i = 0; i < 5; ++i) AddButton(content, ("item" + std::to_string(i)).c_str(), 0, 0, 1080, 200);
      list = &view.AddComponent<ScrollRect>();
      list->content = &content;
      // Without inertia the list does not glide on between the frames a test runs.
      list->inertia = false;
      sheet = &test::Box(canvas, "sheet", 0, 0, 1080, 300);
      AddButton(*sheet, "sheetButton", 700, 50);
      sheet->SetActive(false);
    });
    ui.Frame();
  }
  Button& AddButton(GameObject& parent, const char* name, float x, float y, float w = 300, float h = 200) {
    Button& button = test::Box(parent, name, x, y, w, h).AddComponent<Button>();
    // The name is copied into the listener because the pointer may not last: the item names come
    // from temporary strings that end with the calling statement. Capturing this ties the
    // listeners to the scene's address, so the scene must not be copied or moved.
    button.onClick.AddListener([this, key = std::string(name)] { ++clicks[key]; });
    return button;
  }
  // Shift is held over the frame that handles the key and released before the second one. Returns
  // the name of the focused object after both frames, or an empty string when nothing has the
  // focus.
  std::string Press(Key key, bool shift = false) {
    Input& input = ui.t.engine().input();
    if (shift) input.QueueKey(Key::Shift, true);
    input.QueueKey(key, true);
    input.QueueKey(key, false);
    ui.Frame();
    if (shift) input.QueueKey(Key::Shift, false);
    ui.Frame();  // a press's tap lands in the frame after
    GameObject* focused = ui.ui->focus.focused();
    return focused ? focused->name : "";
  }
};

TEST(KeyboardFocus, TabGoesThroughWhatATapCouldReachInReadingOrderScrollingTheListAlong) {
  FocusScene s;
  std::vector<std::string> order;
  // There are eight stops, so the ninth press shows the wrap back to the first.
  for (int i = 0; i < 9; ++i) order.push_back(s.Press(Key::Tab));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "item0", "item1", "item2", "item3", "item4", "a"}))
      << "the greyed button takes no focus; the list's hidden items come in turn";
  // Going backwards from the first stop wraps to the last. Unscrolled, item4 would lie at y 800 +
  // 4 * 200 = 1600, below the view's end at 1200, so it fits only after scrolling by 600.
  EXPECT_EQ(s.Press(Key::Tab, true), "item4");
  const Rect item = Layout::WorldRect(*s.ui.ui->focus.focused());
  const Rect view = Layout::WorldRect(s.list->gameObject());
  EXPECT_GT(s.list->ScrollOffset(), 0);
  EXPECT_GE(item.y, view.y);
  EXPECT_LE(item.yMax(), view.yMax()) << "scrolled into view";
}

TEST(KeyboardFocus, ArrowsGoToTheNearestThatWayAndEnterOrSpacePressesAsATap) {
  FocusScene s;
  const struct {
    Key key;
    const char* focused;
  } steps[] = {
      {Key::Down, "a"},  // the first key only shows where the focus is
      {Key::Right, "b"}, {Key::Right, "b"},  // nothing further right
      {Key::Down, "item0"},                  // the list straight below before c off to the side
      {Key::Up, "c"},    {Key::Up, "a"},     {Key::Down, "c"},     {Key::Down, "item0"},
      {Key::Down, "item1"}, {Key::Up, "item0"}, {Key::Up, "c"},
  };
  // Every step starts from the focus the previous one left, so the table's order matters. Going
  // down from b also passes over the greyed button directly beneath it.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.focused);
    EXPECT_EQ(s.Press(step.key), step.focused);
  }
  s.Press(Key::Enter);
  s.Press(Key::Space);
  // The steps ended on c. Comparing the whole map also shows that no other button was clicked.
  EXPECT_EQ(s.clicks, (std::map<std::string, int>{{"c", 2}}));
}

TEST(KeyboardFocus, ASheetOverTheButtonsTakesTheFocusAndThePointerHidesTheRing) {
  FocusScene s;
  EXPECT_EQ(s.Press(Key::Tab), "a");
  ASSERT_TRUE(s.ui.ui->focus.RingRect().has_value());
  // The sheet spans y 0 to 300, which covers a and b (100 to 300) completely while c starts at
  // 400. The focus is on a at this moment.
  s.sheet->SetActive(true);
  s.ui.Frame();
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i) order.push_back(s.Press(Key::Tab));
  EXPECT_EQ(order, (std::vector<std::string>{"sheetButton", "c", "item0"})) << "a and b lie under the sheet";
  s.Press(Key::Tab, true);
  s.Press(Key::Tab, true);
  EXPECT_EQ(s.ui.ui->focus.focused()->name, "sheetButton");
  s.Press(Key::Enter);
  EXPECT_EQ(s.clicks["sheetButton"], 1);
  EXPECT_EQ(s.clicks["a"], 0);

  s.ui.Tap(250, 500);  // the mouse on c
  EXPECT_FALSE(s.ui.ui->focus.RingRect().has_value());
  // Press() runs a second frame, so a tap that arrived late would still be counted below; c's
  // single click is the mouse's.
  s.Press(Key::Enter);
  EXPECT_EQ(s.clicks["sheetButton"], 1) << "a hidden ring presses nothing";
  EXPECT_EQ(s.clicks["c"], 1);
}

}  // namespace
}  // namespace vz
