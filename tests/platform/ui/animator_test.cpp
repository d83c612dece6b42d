/*
 * Plays Animator states on a small UI scene and checks poses, transitions and end callbacks after
 * frames of known length. States are added while the scene loads, so a default state can start
 * together with the panel. Each frame then moves the current state on by game time, and a trigger
 * stays pending until a frame can take its transition. The states use linear easing, so their
 * poses can be worked out by hand.
 */
#include "platform/ui/animator.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

// The pointers lead to objects of the scene held by `ui` and are filled in while Load builds it.
// Tween paths start from the panel: "" is the panel itself, "title" its child.
struct PanelScene {
  test::UiFixture ui;
  GameObject* panel = nullptr;
  Image* title = nullptr;
  Animator* animator = nullptr;
  explicit PanelScene(std::function<void(Animator&)> setUp) {
    ui.Load([&](GameObject& canvas) {
      panel = &Box(canvas, "panel", 0, 0, 1080, 1000);
      title = Box(*panel, "title", 0, 0, 1080, 100).GetComponent<Image>();
      animator = &panel->AddComponent<Animator>();
      // Runs inside Load, because a defaultState has to be known when the panel comes to life.
      setUp(*animator);
    });
  }
};

// With linear easing a pose is start + (end - start) * time / duration.
AnimatorState Linear(std::string name, float duration, std::vector<Tween> tweens) {
  AnimatorState s;
  s.name = std::move(name);
  s.duration = duration;
  s.easing = Easing::Linear;
  s.tweens = std::move(tweens);
  return s;
}

TEST(Animator, AStateTweensItsObjectAndChildrenOnTheGameClockAndRaisesItsEnd) {
  int ends = 0;
  PanelScene s([&](Animator& a) {
    // AddState returns the stored state, so the listener is attached to that one. The fade, offset
    // and scale tweens name no start and begin from what the object has: alpha 1, offsetMax.y 100,
    // scale 1.
    a.AddState(Linear("close", 0.5f,
                      {Tween::Move("", {100, 0, 0}, {1100, 0, 0}), Tween::Fade("title", Color::Clear()),
                       Tween::Offsets("title", TweenProperty::OffsetMax, {1080, 300}), Tween::Scale("", {0.5f, 0.5f, 1})}))
        .onEnd.AddListener([&] { ++ends; });
  });
  s.animator->Play("close");
  EXPECT_FLOAT_EQ(s.panel->transform.position.x, 100);  // the first pose at once
  EXPECT_TRUE(s.animator->IsPlaying());
  EXPECT_EQ(s.animator->CurrentStateName(), "close");

  // 0.125 of 0.5 s is a quarter of the way: x = 100 + 0.25 * 1000 = 350, and offsetMax.y = 100 +
  // 0.25 * 200 = 150.
  s.ui.Frame(0.125);
  EXPECT_FLOAT_EQ(s.panel->transform.position.x, 350);
  EXPECT_FLOAT_EQ(s.title->color.a, 0.75f);
  EXPECT_FLOAT_EQ(s.title->gameObject().layout.offsetMax.y, 150);
  EXPECT_FLOAT_EQ(s.panel->transform.scale.x, 0.875f);

  Time::SetTimeScale(0.5f);
  s.ui.Frame(0.25);  // 0.125 s of game time: halfway
  EXPECT_FLOAT_EQ(s.panel->transform.position.x, 600);
  EXPECT_EQ(ends, 0);
  // The scale is global and has to be put back. The next 0.3 s is more than the 0.25 s left, so
  // the pose must stop at its end and not run past it.
  Time::SetTimeScale(1);
  s.ui.Frame(0.3);
  EXPECT_FLOAT_EQ(s.panel->transform.position.x, 1100);
  EXPECT_EQ(s.title->color, Color::Clear());
  EXPECT_FALSE(s.animator->IsPlaying());
  EXPECT_EQ(s.animator->CurrentStateName(), "close");
  EXPECT_EQ(ends, 1);
  s.ui.Frame(1);
  EXPECT_EQ(ends, 1);
}

TEST(Animator, EasingShapesTheWayFromStartToEnd) {
  struct Case {
    Easing easing;
    float quarter, half;
  };
  // The figures fit t * t for EaseIn, 1 - (1 - t) * (1 - t) for EaseOut and t * t * (3 - 2 * t)
  // for EaseInOut.
  const Case cases[] = {{Easing::Linear, 0.25f, 0.5f}, {Easing::EaseIn, 0.0625f, 0.25f},
                        {Easing::EaseOut, 0.4375f, 0.75f}, {Easing::EaseInOut, 0.15625f, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Tween::Ease(c.easing, 0.25f), c.quarter);
    EXPECT_FLOAT_EQ(Tween::Ease(c.easing, 0.5f), c.half);
    EXPECT_FLOAT_EQ(Tween::Ease(c.easing, 1), 1);
  }
  Tween late = Tween::Move("", {100, 0, 0});
  // Delays the tween to the second half: 0.25 is before its start, and 0.75 is (0.75 - 0.5) / (1 -
  // 0.5) = 0.5 of its own span.
  late.start = 0.5f;
  EXPECT_FLOAT_EQ(late.Progress(0.25f, Easing::Linear), 0);
  EXPECT_FLOAT_EQ(late.Progress(0.75f, Easing::Linear), 0.5f);
}

TEST(Animator, TriggersTakeTransitionsAndEndsDeactivateAndCallBack) {
  std::vector<std::string> calls;
  PanelScene s([&](Animator& a) {
    a.defaultState = "open";
    AnimatorState open = Linear("open", 0.2f, {Tween::Active("title", true, 0), Tween::Move("", {0, 500, 0}, {0, 0, 0})});
    // The `true` holds the transition back until the state has run its 0.2 s.
    open.transitions = {{"exit", "close", true}};
    a.AddState(std::move(open));
    AnimatorState close = Linear("close", 0.2f, {Tween::Move("", {0, 500, 0})});
    close.next = "idle";
    a.AddState(std::move(close)).onEnd.AddListener([&] { calls.push_back("closed"); });
    a.AddState(Linear("idle", 0, {Tween::Active("", false, 1)})).onEnd.AddListener([&] { calls.push_back("idle"); });
    // Names a state that is not added, for the check at the end of the test.
    a.anyStateTransitions = {{"text1", "text1"}};
  });
  EXPECT_EQ(s.animator->CurrentStateName(), "open");  // played when the panel came to life
  s.title->gameObject().SetActive(false);
  // Even a frame of no length applies the pose, so the Active tween turns the title on again.
  s.ui.Frame(0);
  EXPECT_TRUE(s.title->gameObject().activeSelf());

  s.animator->SetTrigger("exit");  // waits for the opening to end
  s.ui.Frame(0.1);
  EXPECT_EQ(s.animator->CurrentStateName(), "open");
  // Brings `open` to its full 0.2 s with the trigger still pending; the frame after that takes the
  // transition and uses the trigger up.
  s.ui.Frame(0.1);
  EXPECT_TRUE(s.animator->IsTriggerSet("exit"));
  s.ui.Frame(0.1);
  EXPECT_EQ(s.animator->CurrentStateName(), "close");
  EXPECT_FALSE(s.animator->IsTriggerSet("exit"));
  // `close` began at time 0 in the frame that entered it, so this is 0.1 of 0.2 s: y = 0 + 0.5 *
  // 500 = 250.
  s.ui.Frame(0.1);
  EXPECT_FLOAT_EQ(s.panel->transform.position.y, 250);
  s.ui.Frame(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  // `idle` has no length, so one more frame is enough to raise its end and let its tween switch
  // the panel off.
  s.ui.Frame(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"closed", "idle"}));
  EXPECT_FALSE(s.panel->activeSelf());

  s.animator->SetTrigger("text1");
  s.animator->ResetTrigger("text1");
  s.panel->SetActive(true);  // back to its default state, triggers cleared
  EXPECT_EQ(s.animator->CurrentStateName(), "open");
  s.animator->SetTrigger("text1");
  s.ui.Frame(0);
  EXPECT_EQ(s.animator->CurrentStateName(), "open");  // "text1" names no state
  EXPECT_TRUE(Log::Contains("has no state 'text1'"));
}

TEST(Animator, PlayingAnUnknownStateLogsAndChangesNothing) {
  PanelScene s([](Animator& a) { a.AddState(Linear("spin", 1, {Tween::Move("", {10, 0, 0})})); });  // frames stay under the 1/3 s cap
  s.animator->Play("spin");
  s.ui.Frame(0.25);
  s.ui.Frame(0.25);
  s.animator->Play("header_move_up");
  s.ui.Frame(0.25);
  EXPECT_TRUE(Log::Contains("Animator on 'canvas/panel' has no state 'header_move_up'"));
  EXPECT_EQ(s.animator->CurrentStateName(), "spin");
  // Three frames make 0.75 of a 1 s state towards x = 10, so the failed Play neither stopped nor
  // restarted it.
  EXPECT_FLOAT_EQ(s.panel->transform.position.x, 7.5f);
}

}  // namespace
}  // namespace vz
