#include "platform/system/desktop_notifier.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace vz {
namespace {

// Restores an environment variable when the test ends.
class EnvironmentSet {
 public:
  EnvironmentSet(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentSet() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopNotifier, WithoutADesktopNothingIsShownAndTheCallerIsToldSo) {
  DesktopNotifier disabled(false);
  EXPECT_FALSE(disabled.Show("Title", "Body"));

  // A session without a bus: the notifier finds no server and says so from then on.
  EnvironmentSet bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  EnvironmentSet runtime("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir");
  for (int i = 0; i < 3; ++i) {
    DesktopNotifier enabled(true);
    EXPECT_FALSE(enabled.Show("Title", "Body"));
  }
}

}  // namespace
}  // namespace vz
