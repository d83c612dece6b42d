#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace vz {

enum class ToastDuration { Short, Long };

// The in-app message bubble near the bottom of the screen. Toasts are queued and shown one after
// the other, each for its duration (short 2 s, long 3.5 s of real time); each is also logged.
// The app installs one (Service<ToastService>).
class ToastService {
 public:
  static constexpr double kShortSeconds = 2.0;
  static constexpr double kLongSeconds = 3.5;

  ToastService() = default;
  ToastService(const ToastService&) = delete;
  ToastService& operator=(const ToastService&) = delete;

  void Show(const std::string& text, ToastDuration duration);
  // Shows a notice whose cause may recur (every scene's components meet it anew) only the first
  // time its key comes up in this run. True when it was shown now.
  bool ShowOnce(const std::string& key, const std::string& text, ToastDuration duration);
  // Moves the queue on by real time; called once a frame.
  void Advance(double seconds);

  bool showing() const { return !queue_.empty(); }
  const std::string& currentText() const;
  ToastDuration currentDuration() const;
  // How long the current toast has been on screen, and how long it stays in all.
  double currentShownSeconds() const { return queue_.empty() ? 0 : queue_.front().shownFor; }
  double currentLengthSeconds() const {
    return currentDuration() == ToastDuration::Long ? kLongSeconds : kShortSeconds;
  }
  std::size_t queued() const { return queue_.size(); }

  // Every toast shown or queued to show since the last call, in order (for automation).
  std::vector<std::string> TakeShown();

 private:
  struct Toast {
    std::string text;
    ToastDuration duration;
    double shownFor = 0;
  };
  std::deque<Toast> queue_;
  std::vector<std::string> shown_;
  std::set<std::string> onceKeys_;
};

}  // namespace vz
