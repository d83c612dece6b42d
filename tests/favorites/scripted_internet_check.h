#pragma once

#include <functional>

#include "favorites/internet_check.h"
#include "platform/engine/routine.h"

namespace vz::test {

// An internet check whose answer the test sets: each check reports `online` as it is one frame
// after it started, and counts itself.
struct ScriptedInternetCheck {
  bool online = false;
  int checks = 0;

  InternetCheck Check() {
    return [this](std::function<void(bool)> callback) { return Answer(this, std::move(callback)); };
  }

 private:
  static Routine Answer(ScriptedInternetCheck* self, std::function<void(bool)> callback) {
    ++self->checks;
    co_await NextFrame{};
    callback(self->online);
  }
};

}  // namespace vz::test
