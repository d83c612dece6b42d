#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace vz {

// An ordered list of handlers: button clicks, value changes, animation events.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Handler handler) {
    handlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { handlers_.clear(); }
  std::size_t ListenerCount() const { return handlers_.size(); }

  // Handlers added or removed by a handler take effect from the next invocation.
  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& entry : snapshot) entry.handler(args...);
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

}  // namespace vz
