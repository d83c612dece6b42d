/*
 * Checks how the toast bubble mirrors the toast service on screen: its text, when it shows, where
 * it stands and that taps pass through it. A toast goes into the service, the bubble picks it up
 * during the next frame, and its world rectangle is measured against a screen 1920 units high.
 * With the share sheet open, the bubble moves from the bottom to the top.
 */
#include <gtest/gtest.h>

#include "menus/toasts/toast_bubble.h"
#include "platform/engine/time.h"
#include "platform/render/canvas.h"
#include "platform/system/share_sheet.h"
#include "platform/system/toast_service.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/system/recording_programs.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(ToastBubble, ShowsTheCurrentToastNearTheBottomAndLetsTapsThrough) {
  test::TestEngine t;
  test::Installed<UiSystem> ui(t.engine());
  test::Installed<ToastService> toasts;
  // This hook is what moves the toast service's clock here, by the unscaled time of each frame.
  t.engine().AddPhaseHook(FramePhase::EndOfFrame, [&] { toasts->Advance(Time::UnscaledDeltaTime()); });
  ToastBubble* bubble = nullptr;
  int clicks = 0;
  t.Load([&](Scene& s) {
    auto& canvas = s.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    auto& under = canvas.AddChild("under");
    // The button fills the canvas, so it lies beneath the bubble wherever the bubble stands.
    under.layout = LayoutBox::Fill();
    under.AddComponent<Image>();
    under.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    bubble = &ToastBubble::Create(s.CreateObject("toasts"));
  });
  t.Frame();
  EXPECT_FALSE(bubble->bubble->activeSelf());

  toasts->Show("Favorites list is full", ToastDuration::Short);
  t.Frame();
  ASSERT_TRUE(bubble->bubble->activeInHierarchy());
  EXPECT_EQ(bubble->label->text, "Favorites list is full");
  Rect rect = Layout::WorldRect(*bubble->bubble);
  // The y axis grows downwards: the bubble's top edge must lie below 1344 of 1920.
  EXPECT_GT(rect.y, 1920 * 0.7f) << "near the bottom";
  EXPECT_NEAR(rect.Center().x, 540, 1);

  // The tap is aimed at the bubble, yet the button underneath has to receive it, exactly once.
  EventSystem::QueueTap(t.engine().input(), *bubble->bubble);
  t.Frame();
  t.Frame();
  EXPECT_EQ(clicks, 1) << "the bubble does not take taps";

  t.Run(2.1);
  EXPECT_FALSE(bubble->bubble->activeSelf());
}

// The sheet covers the lower half of the screen: a toast shown meanwhile (the download's news)
// must not cover its choices, and goes back down once the sheet closes.
TEST(ToastBubble, StandsAboveTheShareSheetWhileItIsOpen) {
  test::TestEngine t;
  test::Installed<UiSystem> ui(t.engine());
  test::Installed<ToastService> toasts;
  test::RecordingPrograms programs;
  // The sheet is built on the programs object and the scope on the sheet, so they are declared in
  // that order and destroyed in reverse.
  ShareSheet sheet(programs);
  Service<ShareSheet>::Scope sheetInstalled{sheet};
  ToastBubble* bubble = nullptr;
  t.Load([&](Scene& s) { bubble = &ToastBubble::Create(s.CreateObject("toasts")); });

  // No hook advances the toast service in this test, so this toast is still current after the
  // sheet is dismissed.
  toasts->Show("Downloading Sound...", ToastDuration::Short);
  sheet.ShareFile("/tmp/voskozarn_epic.mp3");
  t.Frame();
  ASSERT_TRUE(bubble->bubble->activeInHierarchy());
  // The bubble's lower edge must stay above 576 of 1920, clear of the sheet's half.
  EXPECT_LT(Layout::WorldRect(*bubble->bubble).yMax(), 1920 * 0.3f) << "near the top";

  sheet.Dismiss();
  t.Frame();
  EXPECT_GT(Layout::WorldRect(*bubble->bubble).y, 1920 * 0.7f) << "back near the bottom, same text";
}

}  // namespace
}  // namespace vz
