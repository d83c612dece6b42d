#include "platform/audio/stream_feeder.h"

#include <chrono>
#include <cstdint>
#include <algorithm>

#include "platform/audio/audio_stream.h"

namespace vz {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(4);
constexpr int64_t kChunkFrames = 4096;
}

StreamFeeder::StreamFeeder() : thread_([this] { Run(); }) {}

StreamFeeder::~StreamFeeder() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void StreamFeeder::Add(std::shared_ptr<AudioStream> stream) {
  {
    std::lock_guard lock(mutex_);
    if (std::find(streams_.begin(), streams_.end(), stream) != streams_.end()) return;
    streams_.push_back(std::move(stream));
    added_ = true;
  }
  wake_.notify_all();
}

void StreamFeeder::Run() {
  std::vector<std::shared_ptr<AudioStream>> work;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      std::erase_if(streams_, [](const auto& s) { return s->cancelled() || s->exhausted(); });
      if (streams_.empty())
        wake_.wait(lock, [this] { return quit_ || !streams_.empty(); });
      else
        wake_.wait_for(lock, kPollInterval, [this] { return quit_ || added_; });
      if (quit_) return;
      added_ = false;
      work = streams_;
    }
    // Decoding happens outside the lock, so adding a stream never waits for a decode. A chunk of
    // each in turn, newest first, until all are full; a stream added meanwhile starts a new round.
    for (bool progressed = true; progressed && !added_;) {
      progressed = false;
      for (auto it = work.rbegin(); it != work.rend(); ++it)
        if (!(*it)->cancelled() && (*it)->Fill((*it)->written() + kChunkFrames)) progressed = true;
    }
    work.clear();
  }
}

}  // namespace vz
