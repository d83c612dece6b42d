/*
 * Registers installations and delivers messages to them by long polling. Send stores a message and
 * then raises a counter under the mutex, which wakes the polls sleeping on the condition variable;
 * each goes back to the store to read what is new. The messages themselves are kept only in the
 * store, while the mutex guards the counter, the number of waiting polls, the stop flag and the
 * set of known token hashes.
 */
#include "backend/push_hub.h"

#include <chrono>

#include "backend/api_error.h"
#include "backend/credentials.h"

namespace vz::backend {

PushHub::Registration PushHub::Register(std::int64_t nowMs) {
  Registration r;
  r.token = Credentials::RandomToken();
  store_.AddPushToken(Credentials::Hash(r.token), nowMs);
  r.next = store_.LastPushMessageId();
  return r;
}

PushHub::Delivery PushHub::Poll(const std::string& token, std::int64_t after, int waitSeconds) {
  if (token.empty()) throw ApiError(401, "a push token is required");
  std::string hash = Credentials::Hash(token);
  bool known;
  {
    std::lock_guard lock(mutex_);
    known = knownTokens_.count(hash) > 0;
  }
  if (!known) {
    if (!store_.HasPushToken(hash)) throw ApiError(401, "the push token is unknown");
    std::lock_guard lock(mutex_);
    if (knownTokens_.size() >= 100000) knownTokens_.clear();
    knownTokens_.insert(hash);
  }

  Delivery d;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  bool counted = false;
  for (;;) {
    // Read before locking, so the database does not hold up other polls. At most 100 messages come
    // back; a caller with more pending gets the rest by polling from next.
    d.messages = store_.PushMessagesAfter(after, 100);
    std::unique_lock lock(mutex_);
    // Checked after the read, so even a poll whose time has run out looks once more. A wait of 0
    // seconds answers here without taking a place.
    if (!d.messages.empty() || stopping_ || std::chrono::steady_clock::now() >= deadline) {
      if (counted) --waiting_;
      break;
    }
    // A place is taken once per poll and only when it must sleep, so a poll with messages ready is
    // not refused.
    if (!counted) {
      if (waiting_ >= maxWaiting_) throw ApiError(503, "too many waiting polls", 5);
      ++waiting_;
      counted = true;
    }
    std::int64_t seen = sentCount_;
    // Sleeps in slices of at most a second: a 25-second poll with no news reads the store about 25
    // times. A message stored between the read and the lock is found by the next pass.
    sent_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(1)),
                     [&] { return sentCount_ != seen || stopping_; });
  }
  if (!d.messages.empty()) {
    d.next = d.messages.back().id;
  } else {
    // A cursor beyond the last message (a database that was reset) comes back to it.
    d.next = std::min(after, store_.LastPushMessageId());
  }
  return d;
}

// Limits count bytes, not characters, so accented text reaches them sooner.
void PushHub::CheckMessage(const std::string& from, const std::string& title, const std::string& body) {
  if (from.empty() || from.size() > 100) throw ApiError(400, "from must be 1 to 100 bytes");
  if (title.empty() || title.size() > 200) throw ApiError(400, "title must be 1 to 200 bytes");
  if (body.size() > 4000) throw ApiError(400, "body must be at most 4000 bytes");
}

std::int64_t PushHub::Send(const std::string& from, const std::string& title, const std::string& body,
                           std::int64_t nowMs) {
  CheckMessage(from, title, body);
  // Stored before the counter changes, so a poll woken by it finds the message.
  std::int64_t id = store_.AddPushMessage(from, title, body, nowMs);
  std::lock_guard lock(mutex_);
  ++sentCount_;
  sent_.notify_all();
  return id;
}

int PushHub::waiting() {
  std::lock_guard lock(mutex_);
  return waiting_;
}

void PushHub::Shutdown() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  sent_.notify_all();
}

}  // namespace vz::backend
