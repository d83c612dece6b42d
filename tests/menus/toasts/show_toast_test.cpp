/*
 * Sends a short and a long toast through ShowToast, and checks the text, durations and log line
 * that result.
 */
#include <gtest/gtest.h>

#include "menus/toasts/show_toast.h"
#include "platform/engine/log.h"
#include "platform/system/toast_service.h"
#include "tests/support/installed.h"

namespace vz {
namespace {

TEST(ShowToast, PassesTheMessageUnchangedWithItsDurationAndLogsIt) {
  test::Installed<ToastService> toasts;
  Log::Clear();
  ShowToast component;
  component.showToast("  Padded  ");
  component.showLongToast("Long one");
  EXPECT_EQ(toasts->currentText(), "  Padded  ");
  EXPECT_EQ(toasts->currentDuration(), ToastDuration::Short);
  // The long toast waits behind the short one until the short one's time has passed.
  toasts->Advance(ToastService::kShortSeconds);
  EXPECT_EQ(toasts->currentDuration(), ToastDuration::Long);
  EXPECT_TRUE(Log::Contains("Toast:   Padded  "));
}

}  // namespace
}  // namespace vz
