#include "backend/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace vz::backend {

int RateLimiter::Take(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto refilled = [&](const Bucket& b) {
    return std::min(burst_, b.tokens + perSecond_ * static_cast<double>(std::max<std::int64_t>(0, nowMs - b.atMs)) / 1000.0);
  };
  // Keys that have refilled completely carry no information; dropping them bounds the memory
  // that a stream of new keys can take.
  if (buckets_.size() > 100000 && nowMs - prunedAtMs_ >= 1000) {  // at most once a second: it walks them all
    prunedAtMs_ = nowMs;
    std::erase_if(buckets_, [&](const auto& kv) { return refilled(kv.second) >= burst_; });
  }
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
  Bucket& b = it->second;
  b.tokens = refilled(b);
  b.atMs = std::max(b.atMs, nowMs);
  if (b.tokens >= 1 - 1e-9) {  // a rate such as 1/60 a second adds up to a hair under a whole
    b.tokens = std::max(0.0, b.tokens - 1);
    return 0;
  }
  if (perSecond_ <= 0) return 3600;
  return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond_)));
}

}  // namespace vz::backend
