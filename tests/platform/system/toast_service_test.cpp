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
  toasts.Advance(1.99);
  EXPECT_EQ(toasts.currentText(), "Favorites list is full");
  toasts.Advance(0.01);
  EXPECT_EQ(toasts.currentText(), "File successfully downloaded to /tmp/x");
  EXPECT_EQ(toasts.currentDuration(), ToastDuration::Long);
  toasts.Advance(3.49);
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

}  // namespace
}  // namespace vz
