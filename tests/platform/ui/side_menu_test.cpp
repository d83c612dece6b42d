/*
 * Runs side menus through opening and closing on a canvas, stepping time by hand with Frame(). One
 * menu slides itself with its own duration and easing, the other names two Animator states and
 * leaves the movement to them. In both the state text says "open" as soon as Open() is called, but
 * "closed" only after the way out has run to its end.
 */
#include "platform/ui/side_menu.h"

#include <gtest/gtest.h>

#include "platform/ui/animator.h"
#include "platform/ui/layout.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

TEST(SideMenu, SlidesInFromItsSideAndReadsClosedOnlyOnceItIsOut) {
  struct Case {
    SideMenu::Side side;
    // The offset that puts the panel just past its edge of the 1080 x 1920 canvas. Left: its right
    // edge is at 100 + 600, so -700. Right: 1080 - 100 = 980. Top: -(200 + 1000). Bottom: 1920 -
    // 200 = 1720.
    Vec3 closed;
  };
  // A 600 x 1000 panel at (100, 200).
  const Case cases[] = {{SideMenu::Side::Left, {-700, 0, 0}},
                        {SideMenu::Side::Right, {980, 0, 0}},
                        {SideMenu::Side::Top, {0, -1200, 0}},
                        {SideMenu::Side::Bottom, {0, 1720, 0}}};
  for (const Case& c : cases) {
    test::UiFixture ui;
    SideMenu* menu = nullptr;
    std::vector<std::string> seen;
    ui.Load([&](GameObject& canvas) {
      menu = &Box(canvas, "menu", 100, 200, 600, 1000).AddComponent<SideMenu>();
      menu->side = c.side;
      menu->easing = Easing::Linear;
      menu->duration = 0.4f;
      menu->onStateChanged.AddListener([&] { seen.push_back(menu->StateText()); });
    });
    Transform& t = menu->transform();
    EXPECT_EQ(t.position, c.closed);
    EXPECT_EQ(menu->StateText(), "closed");

    menu->Open();
    EXPECT_EQ(menu->StateText(), "open");
    ui.Frame(0);  // the component starts in this frame
    ui.Frame(0.2);
    // Linear easing puts the panel exactly halfway after 0.2 of its 0.4 seconds.
    EXPECT_EQ(t.position, c.closed * 0.5f);
    ui.Frame(0.2);
    EXPECT_EQ(t.position, Vec3{});
    EXPECT_FALSE(menu->IsMoving());

    menu->Toggle();
    ui.Frame(0.3);
    EXPECT_EQ(menu->StateText(), "open");
    ui.Frame(0.1);
    EXPECT_EQ(menu->StateText(), "closed");
    EXPECT_EQ(t.position, c.closed);
    menu->Close();  // already closed: no event
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "closed"}));
  }
}

TEST(SideMenu, CanLetItsAnimatorMoveItAndReverseHalfway) {
  test::UiFixture ui;
  SideMenu* menu = nullptr;
  Animator* animator = nullptr;
  ui.Load([&](GameObject& canvas) {
    GameObject& panel = Box(canvas, "tutorial", 0, 0, 1080, 1920);
    animator = &panel.AddComponent<Animator>();
    animator->AddState({.name = "in", .duration = 0.2f, .tweens = {Tween::Move("", {0, 0, 0})}});
    // -1080 is the panel's full width, so its right edge ends at x = 0, as the last check expects.
    animator->AddState({.name = "out", .duration = 0.2f, .tweens = {Tween::Move("", {-1080, 0, 0})}});
    menu = &panel.AddComponent<SideMenu>();
    menu->openState = "in";
    menu->closeState = "out";
  });
  menu->Open();
  EXPECT_EQ(animator->CurrentStateName(), "in");
  ui.Frame(0.2);
  menu->Close();
  ui.Frame(0.1);
  EXPECT_EQ(menu->StateText(), "open");
  menu->Open();  // changes its mind before the closing ends
  // Long enough for the abandoned closing to have ended, so a leftover "closed" would show here.
  ui.Frame(0.2);
  EXPECT_EQ(animator->CurrentStateName(), "in");
  EXPECT_EQ(menu->StateText(), "open");
  menu->Close();
  ui.Frame(0.2);
  EXPECT_EQ(menu->StateText(), "closed");
  EXPECT_FLOAT_EQ(Layout::WorldRect(menu->gameObject()).xMax(), 0);
}

}  // namespace
}  // namespace vz
