/*
 * Exercises ToastService with a clock moved by hand, so durations are checked without waiting.
 * Show appends to a queue whose front is on screen, Advance uses up the front toast's time, and
 * TakeShown hands over the record of messages and clears it. ShowOnce also remembers its keys for
 * the life of the service.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/system/toast_service.h"

namespace vz {
namespace {

TEST(ToastService, ToastsQueueOneAfterTheOtherForTheirDurations) {
  ToastService toasts;
  toasts.Show("Favorites list is full", ToastDuration::Short);
  toasts.Show("File successfully downloaded to /tmp/x", ToastDuration::Long);
  toasts.Show("", ToastDuration::Short);
  EXPECT_EQ(toasts.currentText(), "Favorites list is full");
  // 1.99 + 0.01 makes the 2 s of a short toast, and 3.49 + 0.01 below the 3.5 s of a long one.
  toasts.Advance(1.99);
  EXPECT_EQ(toasts.currentText(), "Favorites list is full");
  toasts.Advance(0.01);
  EXPECT_EQ(toasts.currentText(), "File successfully downloaded to /tmp/x");
  EXPECT_EQ(toasts.currentDuration(), ToastDuration::Long);
  toasts.Advance(3.49);
  // The toast on screen counts too: the long one and the empty one behind it.
  EXPECT_EQ(toasts.queued(), 2u);
  toasts.Advance(0.01);
  EXPECT_TRUE(toasts.showing()) << "an empty message is shown as it is";
  EXPECT_EQ(toasts.currentText(), "");
  toasts.Advance(2.0);
  EXPECT_FALSE(toasts.showing());
  EXPECT_EQ(toasts.TakeShown(), (std::vector<std::string>{"Favorites list is full",
                                                          "File successfully downloaded to /tmp/x", ""}));
  EXPECT_TRUE(toasts.TakeShown().empty());
}

TEST(ToastService, ANoticeByKeyShowsOncePerService) {
  ToastService toasts;
  EXPECT_TRUE(toasts.ShowOnce("unsaved", "Progress cannot be saved", ToastDuration::Long));
  toasts.Advance(10);  // long gone from the screen: still not shown again
  EXPECT_FALSE(toasts.ShowOnce("unsaved", "Progress cannot be saved", ToastDuration::Long));
  EXPECT_TRUE(toasts.ShowOnce("other", "Another notice", ToastDuration::Short));
  toasts.Show("Progress cannot be saved", ToastDuration::Short);  // plain toasts are never held back
  // The plain toast is still waiting behind "Another notice", yet the record already holds it.
  EXPECT_EQ(toasts.TakeShown(),
            (std::vector<std::string>{"Progress cannot be saved", "Another notice", "Progress cannot be saved"}));

  ToastService nextRun;
  EXPECT_TRUE(nextRun.ShowOnce("unsaved", "Progress cannot be saved", ToastDuration::Long));
}

}  // namespace
}  // namespace vz
