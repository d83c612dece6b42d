#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace vz {

// Base of everything a Ref can point at. The shared flag outlives the object, so a Ref
// held by a routine or a callback can tell that its target is gone.
class Trackable {
 public:
  Trackable() : alive_(std::make_shared<bool>(true)) {}
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { *alive_ = false; }

  const std::shared_ptr<bool>& AliveToken() const { return alive_; }
  // Called when destruction begins, so that Refs read as empty during teardown too.
  void MarkDead() { *alive_ = false; }
  bool IsAlive() const { return *alive_; }

 protected:
  // A copy is another object: it has its own token, and Refs to the original stay with it.
  Trackable(const Trackable&) : alive_(std::make_shared<bool>(true)) {}

 private:
  std::shared_ptr<bool> alive_;
};

// A non-owning handle that reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) alive_ = static_cast<const Trackable*>(target)->AliveToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<bool> alive_;
  T* target_ = nullptr;
};

}  // namespace vz
