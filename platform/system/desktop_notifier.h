#pragma once

#include <memory>
#include <string>
#include <thread>

namespace vz {

// Notifications of the desktop (libnotify, over the session's D-Bus), shown from a thread of
// their own so that a slow notification server never holds a frame. Installed by the app as
// Service<DesktopNotifier>.
class DesktopNotifier {
 public:
  // Disabled, it never shows anything (headless runs, tests). Enabled, it looks for the desktop's
  // notification server once, in the background.
  explicit DesktopNotifier(bool enabled);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // Hands the notification to the desktop and returns true when the desktop offers notifications;
  // false (nothing shown) when it does not, or while that is not known yet, so the caller shows
  // it in the app instead.
  bool Show(const std::string& title, const std::string& body);

 private:
  struct Worker;
  std::shared_ptr<Worker> worker_;
  std::thread thread_;
};

}  // namespace vz
