#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace vz {

// A bounded lock-free queue for exactly one producer thread and one consumer thread. The audio
// callback pops from it, so Pop never allocates, locks or waits; storage is fixed at construction.
template <class T>
class SpscQueue {
 public:
  explicit SpscQueue(std::size_t capacity) : capacity_(capacity + 1), items_(std::make_unique<T[]>(capacity + 1)) {}
  SpscQueue(const SpscQueue&) = delete;
  SpscQueue& operator=(const SpscQueue&) = delete;

  // Producer: false when the queue is full (nothing is written).
  bool Push(const T& item) {
    std::size_t tail = tail_.load(std::memory_order_relaxed);
    std::size_t next = Next(tail);
    if (next == head_.load(std::memory_order_acquire)) return false;
    items_[tail] = item;
    tail_.store(next, std::memory_order_release);
    return true;
  }

  // Consumer: false when the queue is empty.
  bool Pop(T& item) {
    std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    item = items_[head];
    head_.store(Next(head), std::memory_order_release);
    return true;
  }

  bool Empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }
  std::size_t capacity() const { return capacity_ - 1; }

 private:
  std::size_t Next(std::size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }

  const std::size_t capacity_;
  std::unique_ptr<T[]> items_;
  // Apart, so that the two threads do not share a cache line for their own index.
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace vz
