#include "platform/system/desktop_notifier.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <type_traits>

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

// libnotify's functions, from the library opened by the notifier's thread rather than linked:
// linked, it and the dozen libraries it needs would load before the app's first frame. Local to
// itself, so its dependencies stay out of the app's symbol search. Null when it cannot be opened.
struct Libnotify {
  decltype(&::notify_init) init = nullptr;
  decltype(&::notify_is_initted) isInitted = nullptr;
  decltype(&::notify_uninit) uninit = nullptr;
  decltype(&::notify_get_server_info) serverInfo = nullptr;
  decltype(&::notify_notification_new) newNotification = nullptr;
  decltype(&::notify_notification_show) show = nullptr;
  decltype(&::g_free) free = nullptr;
  decltype(&::g_clear_error) clearError = nullptr;
  decltype(&::g_object_unref) unref = nullptr;

  static const Libnotify* Open() {
    static const Libnotify* opened = [] () -> const Libnotify* {
      void* handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
      if (!handle) return nullptr;
      static Libnotify l;
      bool all = true;
      auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        all = all && function;
      };
      find(l.init, "notify_init");
      find(l.isInitted, "notify_is_initted");
      find(l.uninit, "notify_uninit");
      find(l.serverInfo, "notify_get_server_info");
      find(l.newNotification, "notify_notification_new");
      find(l.show, "notify_notification_show");
      find(l.free, "g_free");
      find(l.clearError, "g_clear_error");
      find(l.unref, "g_object_unref");
      return all ? &l : nullptr;
    }();
    return opened;
  }
};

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
    const Libnotify* n = HasSessionBus() ? Libnotify::Open() : nullptr;
    bool found = n && n->init("VoskoZarn Soundboard") && n->serverInfo(&name, nullptr, nullptr, nullptr);
    if (n) n->free(name);
    self->state = found ? State::Available : State::Unavailable;
    if (!found) {
      if (n && n->isInitted()) n->uninit();
      return;
    }
    for (;;) {
      std::unique_lock lock(self->mutex);
      self->wake.wait(lock, [&] { return self->stopping || !self->queue.empty(); });
      if (self->stopping) break;
      auto [title, body] = std::move(self->queue.front());
      self->queue.pop_front();
      lock.unlock();
      NotifyNotification* shown = n->newNotification(title.c_str(), body.empty() ? nullptr : body.c_str(), nullptr);
      GError* error = nullptr;
      if (!n->show(shown, &error)) {
        Log::Error(std::string("Desktop notification not shown: ") + (error ? error->message : "unknown reason"));
        n->clearError(&error);
      }
      n->unref(shown);
    }
    n->uninit();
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
