#pragma once

#include <utility>

#include "platform/engine/service.h"

namespace vz::test {

// A service that a test owns and installs for as long as it lives: `Installed<ToastService>
// toasts;`, or `Installed<GamesService, Double> games;` for a double of an interface.
template <class T, class Impl = T>
class Installed {
 public:
  template <class... Args>
  explicit Installed(Args&&... args) : value_(std::forward<Args>(args)...) {}
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  Impl& operator*() { return value_; }
  Impl* operator->() { return &value_; }

 private:
  Impl value_;
  typename Service<T>::Scope scope_{value_};
};

}  // namespace vz::test
