/*
 * Checks that one button method alternately opens and closes a pop-out made of two animated
 * objects, a background and a joystick. Each call flips isOpen, puts both animators into their
 * matching states, shows the background while open and hides the joystick for that time. The steps
 * run on one scene, so the second starts from what the first left behind.
 */
#include "online/button_animation.h"

#include <gtest/gtest.h>

#include "platform/ui/animator.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(ButtonAnimation, OpensThenClosesThePopOutHidingTheJoystickOnlyWhileOpen) {
  test::TestEngine t;
  Ref<ButtonAnimation> pop;
  Ref<Animator> leaderboard, achievements;
  Ref<GameObject> background, joystick;
  t.Load([&](Scene& scene) {
    // Gives each animator an open and a close state under its own names, as the two objects do not
    // share state names.
    auto animated = [&](const char* name, const char* open, const char* close) {
      auto& animator = scene.CreateObject(name).AddComponent<Animator>();
      animator.AddState({.name = open});
      animator.AddState({.name = close});
      return &animator;
    };
    leaderboard = animated("leaderboard", "leaderboard1", "leaderboard2");
    achievements = animated("achievements", "achievements1", "achievements2");
    background = &scene.CreateObject("background");
    // Matches the closed look, so the first step has to turn the background on.
    background->SetActive(false);
    joystick = &scene.CreateObject("joystick");
    auto& b = scene.CreateObject("buttonAnimation").AddComponent<ButtonAnimation>();
    b.leaderboard = &leaderboard->gameObject();
    b.achievements = &achievements->gameObject();
    b.background = background;
    b.joystick = joystick;
    b.isOpen = true;  // the start sets it closed
    pop = &b;
  });
  // Runs the component's start, which must overwrite the true set above. Otherwise the first call
  // below would close instead of open.
  t.Frame();
  EXPECT_FALSE(pop->isOpen);

  struct Step {
    const char* leaderboardState;
    const char* achievementsState;
    bool open, backgroundShown, joystickShown;
  };
  const Step steps[] = {{"leaderboard1", "achievements1", true, true, false},
                        {"leaderboard2", "achievements2", false, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.leaderboardState);
    // The results are checked right after the call, with no frame between, so the states and flags
    // must change immediately.
    pop->OpenGoogleGamesMenu();
    EXPECT_EQ(leaderboard->CurrentStateName(), s.leaderboardState);
    EXPECT_EQ(achievements->CurrentStateName(), s.achievementsState);
    EXPECT_EQ(pop->isOpen, s.open);
    EXPECT_EQ(background->activeSelf(), s.backgroundShown);
    EXPECT_EQ(joystick->activeSelf(), s.joystickShown);
  }
}

}  // namespace
}  // namespace vz
