#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vz::backend {

// A bucket of requests per key (an installation, a player, an address): it holds `burst`
// requests and refills at `perSecond`. Time comes from the caller, so tests move it by hand.
class RateLimiter {
 public:
  RateLimiter(double burst, double perSecond) : burst_(burst < 1 ? 1 : burst), perSecond_(perSecond) {}

  // Takes one request from the key's bucket; 0 when allowed, else the whole seconds (at least 1)
  // until the next one is.
  int Take(const std::string& key, std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens;
    std::int64_t atMs;
  };
  const double burst_, perSecond_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::int64_t prunedAtMs_ = 0;
};

}  // namespace vz::backend
