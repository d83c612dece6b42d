#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "platform/engine/time.h"

namespace vz {

// A routine: a C++20 coroutine that a component starts and the engine resumes between frames.
// It runs at once up to its first wait; each frame's routine phase resumes it when what it
// waits for has come. Destroying the Routine destroys its frame, so nothing resumes into a
// component that is gone.
class Routine {
 public:
  struct promise_type {
    std::function<bool()> ready;  // what the routine waits for; empty means "go on now"

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;  // logged; the routine ends
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }

  // Resumes the routine if what it waits for has come; returns whether it has finished.
  bool Step() {
    if (Done()) return true;
    auto& promise = handle_.promise();
    if (promise.ready && !promise.ready()) return false;
    promise.ready = nullptr;
    handle_.resume();
    return Done();
  }

  // `co_await OtherRoutine()` starts the other routine at once and goes on when it has finished.
  auto operator co_await() && noexcept;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {

// Suspends the routine until `ready` returns true, checked once per routine phase.
struct WaitAwaiter {
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().ready = std::move(ready); }
  void await_resume() const noexcept {}
};

struct RoutineAwaiter {
  Routine child;
  bool await_ready() { return child.Step(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().ready = [this] { return child.Step(); };
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

inline auto Routine::operator co_await() && noexcept { return detail::RoutineAwaiter{std::move(*this)}; }

// Waits for the next frame's routine phase.
struct NextFrame {
  auto operator co_await() const {
    long frame = Time::FrameCount();
    return detail::WaitAwaiter{[frame] { return Time::FrameCount() > frame; }};
  }
};

// Waits for seconds of game time (affected by the time scale).
struct WaitForSeconds {
  double seconds;
  auto operator co_await() const {
    double until = Time::GameTime() + seconds;
    return detail::WaitAwaiter{[until] { return Time::GameTime() >= until - 1e-9; }};
  }
};

// Waits for seconds of real time (unaffected by the time scale).
struct WaitForSecondsRealtime {
  double seconds;
  auto operator co_await() const {
    double until = Time::UnscaledTime() + seconds;
    return detail::WaitAwaiter{[until] { return Time::UnscaledTime() >= until - 1e-9; }};
  }
};

// Waits until the condition holds, checked from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  auto operator co_await() const {
    long frame = Time::FrameCount();
    return detail::WaitAwaiter{[frame, c = condition] { return Time::FrameCount() > frame && c(); }};
  }
};

}  // namespace vz
