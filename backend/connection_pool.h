#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vz::backend {

// Connections opened on demand up to a maximum and lent to one caller at a time; a caller finding
// all of them lent waits for one to come back.
template <class Connection>
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;

  ConnectionPool(int maximum, Opener open) : maximum_(maximum < 1 ? 1 : maximum), open_(std::move(open)) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), connection_(std::move(c)) {}
    Lease(const Lease&) = delete;
    ~Lease() { pool_.GiveBack(std::move(connection_)); }
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }
    // A connection that broke is closed instead of lent again.
    void Discard() { connection_.reset(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

  Lease Borrow() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || open_count_ < maximum_; });
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(c));
    }
    ++open_count_;
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      lock.lock();
      --open_count_;
      returned_.notify_one();
      throw;
    }
  }

 private:
  void GiveBack(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    if (c)
      idle_.push_back(std::move(c));
    else
      --open_count_;
    returned_.notify_one();
  }

  const int maximum_;
  Opener open_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_count_ = 0;
};

}  // namespace vz::backend
