#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "backend/games_store.h"

namespace vz::backend {

// Push messages of the makers to every registered installation, delivered by long polling: a
// poll returns at once when messages newer than its cursor exist, and otherwise waits (in real
// time) until one is sent or its wait is over. Messages sent by another backend process on the
// same database are found by looking again every second.
class PushHub {
 public:
  PushHub(GamesStore& store, int maxWaiting) : store_(store), maxWaiting_(maxWaiting) {}

  struct Registration {
    std::string token;  // handed to the installation; the store keeps its hash
    std::int64_t next = 0;  // the cursor to poll from: only messages sent after registering
  };
  Registration Register(std::int64_t nowMs);

  struct Delivery {
    std::vector<GamesStore::PushMessage> messages;
    std::int64_t next = 0;  // the cursor for the next poll
  };
  // Throws ApiError 401 for an unknown token, 503 with Retry-After when too many polls wait.
  Delivery Poll(const std::string& token, std::int64_t after, int waitSeconds);

  // Throws ApiError 400 when a text is empty (the body may be) or too long.
  std::int64_t Send(const std::string& from, const std::string& title, const std::string& body, std::int64_t nowMs);
  static void CheckMessage(const std::string& from, const std::string& title, const std::string& body);

  int waiting();  // polls waiting now

  // Wakes every waiting poll, which answers with what it has; later polls do not wait.
  void Shutdown();

 private:
  GamesStore& store_;
  const int maxWaiting_;
  std::mutex mutex_;
  std::condition_variable sent_;
  std::int64_t sentCount_ = 0;
  int waiting_ = 0;
  bool stopping_ = false;
  std::set<std::string> knownTokens_;  // hashes checked once
};

}  // namespace vz::backend
