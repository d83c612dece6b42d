/*
 * Flips a toggle by tap and by code, comparing its state, its check mark and the events it raised.
 */
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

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
  // The first tap gives true and SetIsOn(false) gives false. Setting the value it already has,
  // setting without notify and tapping while not interactable add nothing.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace vz
