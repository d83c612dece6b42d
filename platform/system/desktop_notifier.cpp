#include "platform/system/desktop_notifier.h"

#include <libnotify/notify.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/engine/log.h"

namespace vz {
namespace {

// Without a session bus there is no notification server to ask; looking for one would start a
// bus of its own.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace

struct DesktopNotifier::Worker {
  enum class State { Unknown, Available, Unavailable };
  std::atomic<State> state{State::Unknown};
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::pair<std::string, std::string>> queue;
  bool stopping = false;

  // On the worker's thread: finds the server, then shows what is queued until told to stop.
  static void Run(const std::shared_ptr<Worker>& self) {
    char* name = nullptr;
    bool found = HasSessionBus() && notify_init("VoskoZarn Soundboard") &&
                 notify_get_server_info(&name, nullptr, nullptr, nullptr);
    g_free(name);
    self->state = found ? State::Available : State::Unavailable;
    if (!found) {
      if (notify_is_initted()) notify_uninit();
      return;
    }
    for (;;) {
      std::unique_lock lock(self->mutex);
      self->wake.wait(lock, [&] { return self->stopping || !self->queue.empty(); });
      if (self->stopping) break;
      auto [title, body] = std::move(self->queue.front());
      self->queue.pop_front();
      lock.unlock();
      NotifyNotification* n = notify_notification_new(title.c_str(), body.empty() ? nullptr : body.c_str(), nullptr);
      GError* error = nullptr;
      if (!notify_notification_show(n, &error)) {
        Log::Error(std::string("Desktop notification not shown: ") + (error ? error->message : "unknown reason"));
        g_clear_error(&error);
      }
      g_object_unref(G_OBJECT(n));
    }
    notify_uninit();
  }
};

DesktopNotifier::DesktopNotifier(bool enabled) {
  if (!enabled) return;
  worker_ = std::make_shared<Worker>();
  thread_ = std::thread([worker = worker_] { Worker::Run(worker); });
}

DesktopNotifier::~DesktopNotifier() {
  if (!worker_) return;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stopping = true;
  }
  worker_->wake.notify_all();
  // A bus that never answers the first question must not hold the app's exit: the thread, which
  // shares the worker, is left to end with the process.
  if (worker_->state == Worker::State::Unknown)
    thread_.detach();
  else
    thread_.join();
}

bool DesktopNotifier::Show(const std::string& title, const std::string& body) {
  if (!worker_ || worker_->state != Worker::State::Available) return false;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->queue.emplace_back(title, body);
  }
  worker_->wake.notify_all();
  return true;
}

}  // namespace vz
