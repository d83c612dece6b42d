/*
 * Queues short messages, ages the front one by the time passed in and keeps a separate record of
 * their texts for automation to collect.
 */
#include "platform/system/toast_service.h"

#include "platform/engine/log.h"

namespace vz {
namespace {
// currentText returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNothing;
}  // namespace

void ToastService::Show(const std::string& text, ToastDuration duration) {
  Log::Info("Toast: " + text);
  queue_.push_back({text, duration});
  shown_.push_back(text);
}

bool ToastService::ShowOnce(const std::string& key, const std::string& text, ToastDuration duration) {
  if (!onceKeys_.insert(key).second) return false;
  Show(text, duration);
  return true;
}

void ToastService::Advance(double seconds) {
  while (!queue_.empty() && seconds > 0) {
    Toast& front = queue_.front();
    double length = front.duration == ToastDuration::Long ? kLongSeconds : kShortSeconds;
    double left = length - front.shownFor;
    if (seconds + 1e-9 < left) {
      front.shownFor += seconds;
      return;
    }
    // Time left over goes to the next toast: with a short one at 1.5 s, Advance(1) drops it and
    // gives its successor 0.5 s.
    seconds -= left;
    queue_.pop_front();
  }
}

const std::string& ToastService::currentText() const { return queue_.empty() ? kNothing : queue_.front().text; }
ToastDuration ToastService::currentDuration() const {
  return queue_.empty() ? ToastDuration::Short : queue_.front().duration;
}

std::vector<std::string> ToastService::TakeShown() {
  auto shown = std::move(shown_);
  shown_.clear();
  return shown;
}

}  // namespace vz
