#pragma once

#include <cassert>

namespace vz {

// The one way to reach a service of the running app (the engine, the audio output, the toasts,
// the preferences store, the content tables...). Its owner installs it with a Scope for as long as
// it lives; a Scope ending puts back whatever was installed before, so tests can nest services and
// make engines one after the other in one process. Nothing is owned here.
template <class T>
class Service {
 public:
  // The installed service, or null when there is none.
  static T* Get() { return current_; }

  class Scope {
   public:
    explicit Scope(T& service) : service_(&service), previous_(current_) { current_ = service_; }
    ~Scope() {
      assert(current_ == service_ && "service scopes end in the reverse order of their start");
      current_ = previous_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    T* service_;
    T* previous_;
  };

 private:
  static inline T* current_ = nullptr;
};

}  // namespace vz
