#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/engine/time.h"

namespace vz {

// Routines are C++20 coroutines that a component starts and the engine resumes between frames.
// A routine runs at once up to its first wait; each frame's routine phase resumes it when what it
// waits for has come. Destroying a routine destroys its frame, so nothing resumes into a component
// that is gone, and whatever it was waiting for is told so (WaitForResult's cancel).
//
//   co_await NextFrame{};                      co_await WaitForSeconds{1};         (game time)
//   co_await WaitForSecondsRealtime{10};       co_await WaitUntil{[&] { return done; }};
//   co_await Other();                          int count = co_await Counted();     (RoutineOf<int>)
//   Response r = co_await request;             (a request's operator co_await: WaitForResult)
//   std::size_t first = co_await WaitForFirst(WaitUntil{...}, WaitForSecondsRealtime{10});

namespace detail {

// What every routine's promise holds: the check of what it waits for.
struct PromiseBase {
  std::function<bool()> ready;  // empty means "go on now"

  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept;  // logged; the routine ends
};

// Owns one coroutine frame and resumes it when what it waits for has come.
template <class Promise>
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::coroutine_handle<Promise> handle) : handle_(handle) {}
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Coroutine() { Reset(); }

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

 protected:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<Promise> handle_;
};

template <class Child>
struct RoutineAwaiter;

}  // namespace detail

struct RoutinePromise;
template <class T>
struct RoutineOfPromise;

// A routine that gives nothing back; the kind a component starts with StartCoroutine.
class Routine : public detail::Coroutine<RoutinePromise> {
 public:
  using promise_type = RoutinePromise;
  using Coroutine::Coroutine;

  // `co_await Other()` starts the other routine at once and goes on when it has finished.
  detail::RoutineAwaiter<Routine> operator co_await() && noexcept;
};

struct RoutinePromise : detail::PromiseBase {
  Routine get_return_object() { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
  void return_void() noexcept {}
};

// A routine that gives a value: `T value = co_await Compute();`. One that fails gives T{} (the
// failure is logged), so T must be default-constructible.
template <class T>
class RoutineOf : public detail::Coroutine<RoutineOfPromise<T>> {
  static_assert(std::is_default_constructible_v<T>, "a failed routine gives T{}");

 public:
  using promise_type = RoutineOfPromise<T>;
  using detail::Coroutine<RoutineOfPromise<T>>::Coroutine;

  // The value given by co_return; T{} before the end or after a failure.
  T TakeValue() {
    auto& value = this->handle_.promise().value;
    return value ? std::move(*value) : T{};
  }

  detail::RoutineAwaiter<RoutineOf> operator co_await() && noexcept;
};

template <class T>
struct RoutineOfPromise : detail::PromiseBase {
  std::optional<T> value;

  RoutineOf<T> get_return_object() {
    return RoutineOf<T>(std::coroutine_handle<RoutineOfPromise>::from_promise(*this));
  }
  void return_value(T result) { value = std::move(result); }
};

namespace detail {

// Each awaiter answers Ready(): whether what it waits for has come. WaitForFirst asks several.

// Suspends the routine until `ready` returns true, checked once per routine phase.
struct WaitAwaiter {
  std::function<bool()> ready;

  bool Ready() { return ready(); }
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> h) {
    h.promise().ready = std::move(ready);
  }
  void await_resume() const noexcept {}
};

// Starts the child at once and goes on when it has finished, with its value if it gives one.
template <class Child>
struct RoutineAwaiter {
  Child child;

  bool Ready() { return child.Step(); }
  bool await_ready() { return Ready(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> h) {
    h.promise().ready = [this] { return Ready(); };
  }
  auto await_resume() {
    if constexpr (!std::is_same_v<Child, Routine>) return child.TakeValue();
  }
};

// Several awaiters at once; the first ready one, in the order given, wins.
template <class... Awaiters>
struct FirstAwaiter {
  std::tuple<Awaiters...> alternatives;
  std::size_t winner = 0;

  // At the co_await, in order: a routine starts, a result already there wins at once.
  bool await_ready() {
    return FindFirst([](auto& one) { return one.await_ready(); });
  }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> h) {
    h.promise().ready = [this] { return FindFirst([](auto& one) { return one.Ready(); }); };
  }
  std::size_t await_resume() const noexcept { return winner; }

 private:
  // Asks the alternatives in order and stops at the first that says yes.
  template <class Test>
  bool FindFirst(Test test) {
    std::size_t index = 0;
    auto ask = [&](auto& awaiter) {
      if (test(awaiter)) {
        winner = index;
        return true;
      }
      ++index;
      return false;
    };
    return std::apply([&](auto&... each) { return (ask(each) || ...); }, alternatives);
  }
};

template <class Wait>
concept HasCoAwait = requires(Wait&& wait) { std::forward<Wait>(wait).operator co_await(); };

// What `co_await wait` suspends on: the wait's own awaiter, or the wait itself when it is one.
template <class Wait>
decltype(auto) AwaiterFor(Wait&& wait) {
  if constexpr (HasCoAwait<Wait>)
    return std::forward<Wait>(wait).operator co_await();
  else
    return std::decay_t<Wait>(std::forward<Wait>(wait));
}

template <class Wait>
using AwaiterOf = decltype(AwaiterFor(std::declval<Wait>()));

}  // namespace detail

inline detail::RoutineAwaiter<Routine> Routine::operator co_await() && noexcept {
  return detail::RoutineAwaiter<Routine>{std::move(*this)};
}

template <class T>
detail::RoutineAwaiter<RoutineOf<T>> RoutineOf<T>::operator co_await() && noexcept {
  return detail::RoutineAwaiter<RoutineOf<T>>{std::move(*this)};
}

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

// Waits until `poll` gives a value, and gives it; a value already there is given at once. This is
// what a request's `operator co_await` returns, so that `Response r = co_await request;`. When the
// routine ends before the value came (its component is destroyed or deactivated, it is stopped,
// or another wait of WaitForFirst came first), `cancel` runs, so the request can stop too.
template <class T>
class WaitForResult {
 public:
  WaitForResult(std::function<std::optional<T>()> poll, std::function<void()> cancel = {})
      : poll_(std::move(poll)), cancel_(std::move(cancel)) {}
  WaitForResult(WaitForResult&& other) noexcept
      : poll_(std::move(other.poll_)), cancel_(std::exchange(other.cancel_, nullptr)), result_(std::move(other.result_)) {}
  WaitForResult& operator=(WaitForResult&&) = delete;
  ~WaitForResult() {
    if (!result_ && cancel_) cancel_();
  }

  bool Ready() {
    if (!result_) result_ = poll_();
    return result_.has_value();
  }
  bool await_ready() { return Ready(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> h) {
    h.promise().ready = [this] { return Ready(); };
  }
  T await_resume() { return std::move(*result_); }

 private:
  std::function<std::optional<T>()> poll_;
  std::function<void()> cancel_;
  std::optional<T> result_;
};

// Waits for whichever of several waits comes first and gives its place in the list (0 for the
// first); when two come in the same phase, the earlier in the list wins. The others end there: a
// routine among them is destroyed, a result no longer waited for is cancelled. A request given by
// name is waited on where it is, not copied.
template <class... Waits>
class WaitForFirst {
 public:
  template <class... Args>
  explicit WaitForFirst(Args&&... waits) : waits_(std::forward<Args>(waits)...) {}

  auto operator co_await() && {
    return std::apply(
        [](auto&&... w) {
          return detail::FirstAwaiter<detail::AwaiterOf<Waits>...>{
              std::tuple<detail::AwaiterOf<Waits>...>(detail::AwaiterFor(std::forward<Waits>(w))...)};
        },
        waits_);
  }

 private:
  std::tuple<Waits...> waits_;
};

template <class... Args>
WaitForFirst(Args&&...) -> WaitForFirst<Args...>;

}  // namespace vz
