/*
 * Runs a MediaFile ahead of its consumer and keeps a few decoded frames queued. Step does the work
 * for both modes: Run calls it in a loop on the feed's thread, and Pump calls it on the caller's.
 * The mutex guards the queue, flags and state, and is released around the slow file calls. Restart
 * therefore never touches the file: it clears the queue, raises `rewind_` and moves `generation_`,
 * and the decoding side acts on that at its next step. Pixel buffers circulate between the queue
 * and `spare_` to save allocations.
 */
#include "platform/video/video_feed.h"

#include "platform/audio/audio_clip.h"
#include "platform/video/media_file.h"

namespace vz {

VideoFeed::VideoFeed(std::filesystem::path path, std::string name, bool threaded)
    : path_(std::move(path)), name_(std::move(name)), file_(std::make_unique<MediaFile>()) {
  // Started in the body, when every member that Run uses has been constructed.
  if (threaded) thread_ = std::thread([this] { Run(); });
}

VideoFeed::~VideoFeed() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  // A step under way finishes first, so destruction can wait for a whole sound track to decode.
  if (thread_.joinable()) thread_.join();
}

VideoFeed::State VideoFeed::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string VideoFeed::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::shared_ptr<AudioClip> VideoFeed::sound() const {
  std::lock_guard lock(mutex_);
  return sound_;
}

void VideoFeed::SetLoop(bool loop) {
  {
    std::lock_guard lock(mutex_);
    loop_ = loop;
  }
  wake_.notify_all();
}

void VideoFeed::Restart() {
  {
    std::lock_guard lock(mutex_);
    // Pointers from an earlier Front are invalid after this.
    for (Item& item : queue_) spare_.push_back(std::move(item.pixels));
    queue_.clear();
    rewind_ = true;
    endQueued_ = false;
    ++generation_;
  }
  wake_.notify_all();
}

void VideoFeed::Pump(int budget) {
  if (thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  // Stops early when Step has nothing to do. On a new feed a budget of 3 opens the file and then
  // decodes two frames.
  for (int i = 0; i < budget && Step(lock); ++i) {
  }
}

VideoFeed::Item* VideoFeed::Front() {
  std::lock_guard lock(mutex_);
  // A deque keeps its front element in place while the decoder appends behind it.
  return queue_.empty() ? nullptr : &queue_.front();
}

void VideoFeed::PopFront(std::vector<std::uint32_t>* reuse) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    Item& front = queue_.front();
    // The consumer leaves with the front item's pixels, and its old buffer goes to `spare_` in
    // their place.
    if (reuse) front.pixels.swap(*reuse);
    spare_.push_back(std::move(front.pixels));
    queue_.pop_front();
  }
  wake_.notify_all();
}

// Entered and left with the lock held, though it is released in between, so shared fields may have
// changed after each relock.
bool VideoFeed::Step(std::unique_lock<std::mutex>& lock) {
  if (state_ == State::Failed || quit_) return false;
  if (state_ == State::Opening) {
    // Opening and the whole sound decode run outside the lock: they are the slow part.
    lock.unlock();
    std::string why;
    AudioTrack track;
    bool opened = file_->Open(path_);
    if (!opened) why = file_->error();
    std::shared_ptr<AudioClip> sound;
    // A sound track that cannot be decoded fails the whole feed, even if the pictures opened. A
    // file without one succeeds and leaves `sound` null.
    if (opened && AudioTrack::Decode(path_, track, why)) {
      if (!track.samples.empty())
        sound = AudioClip::FromSamples(name_, track.samples, track.channels, track.sampleRate);
    } else if (opened) {
      opened = false;
    }
    lock.lock();
    if (!opened) {
      state_ = State::Failed;
      error_ = why;
      return false;
    }
    sound_ = std::move(sound);
    state_ = State::Ready;
    return true;
  }
  if (rewind_) {
    rewind_ = false;
    pass_ = 0;
    framesInPass_ = 0;
    lastSeconds_ = 0;
    if (!Rewind(lock)) return false;
  }
  // An end marker takes up a place in the queue like a frame does.
  if (endQueued_ || queue_.size() >= kQueueFrames) return false;

  MediaFile::Frame frame;
  if (!spare_.empty()) {
    frame.pixels = std::move(spare_.back());
    spare_.pop_back();
  }
  // Remembered before unlocking, to tell afterwards whether a Restart came during the decode.
  const std::uint64_t generation = generation_;
  const int pass = pass_;
  lock.unlock();
  MediaFile::Read read = file_->Next(frame);
  lock.lock();
  if (generation != generation_) {  // restarted meanwhile: this frame belongs to nothing
    spare_.push_back(std::move(frame.pixels));
    return true;
  }
  switch (read) {
    case MediaFile::Read::Frame:
      ++framesInPass_;
      lastSeconds_ = frame.seconds;
      queue_.push_back({pass, false, false, frame.seconds, frame.width, frame.height, std::move(frame.pixels)});
      return true;
    case MediaFile::Read::End: {
      spare_.push_back(std::move(frame.pixels));
      if (framesInPass_ == 0) {  // nothing to show, and looping would spin on nothing
        state_ = State::Failed;
        error_ = "no frame could be decoded";
        return false;
      }
      // The pass ends one frame's time after its last frame.
      queue_.push_back({pass, true, !loop_, lastSeconds_ + file_->frameSeconds(), 0, 0, {}});
      framesInPass_ = 0;
      lastSeconds_ = 0;
      if (!loop_) {
        endQueued_ = true;
        return false;
      }
      // Frames from here on carry the next pass number, which lets the consumer tell them from
      // those before the end marker.
      ++pass_;
      rewind_ = false;
      return Rewind(lock);
    }
    case MediaFile::Read::Failed:
      state_ = State::Failed;
      error_ = file_->error();
      return false;
  }
  return false;
}

// A Restart can arrive while the lock is released; it raises `rewind_` again, so the next Step
// goes back once more, as pass 0.
bool VideoFeed::Rewind(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  const bool back = file_->Rewind();
  lock.lock();
  if (!back) {
    state_ = State::Failed;
    error_ = file_->error();
  }
  return back;
}

void VideoFeed::Run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    // The condition mirrors the cases in which Step can make progress, so the thread neither spins
    // on a full queue nor sleeps through a Restart. After a failure only `quit_` wakes it.
    if (!Step(lock)) wake_.wait(lock, [this] {
        return quit_ || (state_ != State::Failed &&
                         (rewind_ || (state_ == State::Ready && !endQueued_ && queue_.size() < kQueueFrames)));
      });
  }
}

}  // namespace vz
