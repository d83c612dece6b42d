/*
 * Checks two small menu components: one that closes a panel through its animator, and one that
 * switches a main menu object on and off. Closing the panel takes two steps: the trigger starts
 * the "closing" state, and that state's end event calls CloseMenu, which deactivates the panel.
 */
#include "menus/sub_menu_helper.h"

#include <gtest/gtest.h>

#include "menus/open_close_menus.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_system.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(SubMenuHelper, ItsTapStartsTheClosingAnimationWhoseEndHidesThePanel) {
  test::TestEngine t;
  test::Installed<UiSystem> ui(t.engine());
  SubMenuHelper* helper = nullptr;
  Animator* animator = nullptr;
  t.Load([&](Scene& s) {
    GameObject& panel = s.CreateObject("newsPanel");
    animator = &panel.AddComponent<Animator>();
    animator->AddState({.name = "closing", .duration = 0.3f});
    animator->anyStateTransitions.push_back({SubMenuHelper::kCloseTrigger, "closing"});
    helper = &panel.AddComponent<SubMenuHelper>();
    // The state must already have been added for FindState to return it. The listener runs during
    // later frames, so the captured local must outlive them.
    animator->FindState("closing")->onEnd.AddListener([&helper] { helper->CloseMenu(); });
  });
  helper->TriggerCloseMenu();
  t.Frame();
  EXPECT_EQ(animator->CurrentStateName(), "closing");
  EXPECT_TRUE(helper->gameObject().activeSelf());
  // Half a second outlasts the 0.3 s state, so its end event has fired.
  t.Run(0.5);
  EXPECT_FALSE(helper->gameObject().activeSelf());
}

TEST(OpenCloseMenus, ShowsAndHidesTheMainMenuAndEndsItself) {
  test::TestEngine t;
  OpenCloseMenus* menus = nullptr;
  t.Load([&](Scene& s) {
    menus = &s.CreateObject("openClose").AddComponent<OpenCloseMenus>();
    menus->mainMenu = &s.CreateObject("mainMenu");
  });
  menus->CloseMainMenu();
  EXPECT_FALSE(menus->mainMenu->activeSelf());
  menus->OpenMainMenu();
  EXPECT_TRUE(menus->mainMenu->activeSelf());
  // End deactivates the component's own object and leaves the main menu as it was.
  menus->End();
  EXPECT_FALSE(menus->gameObject().activeSelf());
  EXPECT_TRUE(menus->mainMenu->activeSelf());
}

}  // namespace
}  // namespace vz
