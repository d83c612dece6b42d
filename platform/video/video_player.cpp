#include "platform/video/video_player.h"

#include <chrono>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/pixel_picture.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_feed.h"

namespace vz {
namespace {

// Decoding steps per frame in a deterministic run: opening counts as one, each frame as one. At 60
// frames a second this keeps up with videos of up to 120 frames a second.
constexpr int kStepsPerFrame = 3;

std::int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

VideoPlayer::VideoPlayer() : targetPicture(std::make_shared<PixelPicture>()) {}

VideoPlayer::~VideoPlayer() = default;

Sprite VideoPlayer::Picture() const { return Sprite::FromPixels(targetPicture, clip ? clip->name : "video"); }

bool VideoPlayer::Threaded() const {
  Engine* engine = Service<Engine>::Get();
  return !(engine && engine->deterministic());
}

void VideoPlayer::Play() {
  if (state_ == State::Paused) {
    state_ = resumeState_;
    anchor_ = Time::UnscaledTime() - passSeconds_;
    if (sound_) sound_->UnPause();
    return;
  }
  if (state_ != State::Stopped || !clip) return;
  if (!feed_ || feedClip_ != clip) {
    feed_ = std::make_unique<VideoFeed>(clip->path, clip->name, Threaded());
    feedClip_ = clip;
  }
  pass_ = 0;
  passSeconds_ = 0;
  firstFrameNanos_ = 0;
  state_ = State::Starting;
  Update();  // a frame that is already there (or, stepping, can be decoded now) shows at once
}

void VideoPlayer::Pause() {
  if (!isPlaying()) return;
  resumeState_ = state_;
  state_ = State::Paused;
  if (sound_) sound_->Pause();
}

void VideoPlayer::Stop() {
  if (sound_) sound_->Stop();
  sound_ = nullptr;
  state_ = State::Stopped;
  pass_ = 0;
  passSeconds_ = 0;
  if (feed_) feed_->Restart();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Fail(const std::string& why) {
  Log::Error("Video could not be played: " + (feedClip_ ? feedClip_->name : std::string("(no clip)")) + " (" + why + ")");
  if (sound_) sound_->Stop();
  sound_ = nullptr;
  state_ = State::Stopped;
  feed_.reset();
  feedClip_.reset();
  errorReceived.Invoke(why);
}

void VideoPlayer::Update() {
  if (!isPlaying() || !feed_) return;
  feed_->SetLoop(isLooping);
  feed_->Pump(kStepsPerFrame);
  if (feed_->state() == VideoFeed::State::Failed) {
    Fail(feed_->error());
    return;
  }
  if (state_ == State::Starting) {
    if (!feed_->Front()) return;  // the first frame is not decoded yet
    state_ = State::Playing;
    StartPass();
  }
  passSeconds_ = Clock();
  ShowDueFrames();
}

void VideoPlayer::StartPass() {
  anchor_ = Time::UnscaledTime();
  passSeconds_ = 0;
  shownInPass_ = false;
  if (std::shared_ptr<AudioClip> sound = feed_->sound()) {
    if (!audioOutput) audioOutput = &gameObject().AddComponent<AudioSource>();
    sound_ = audioOutput;
    sound_->Stop();
    sound_->clip = std::move(sound);
    sound_->loop = false;  // each pass restarts it with the pictures
    sound_->Play();
  }
}

double VideoPlayer::Clock() {
  const double now = Time::UnscaledTime();
  // The sound leads while it plays; after it (a sound shorter than the pictures) real time goes on
  // from where it was.
  if (sound_ && sound_->isPlaying()) {
    double t = sound_->time();
    anchor_ = now - t;
    return t;
  }
  return now - anchor_;
}

bool VideoPlayer::ShowDueFrames() {
  while (VideoFeed::Item* front = feed_->Front()) {
    if (front->pass != pass_) {  // left from a pass already over
      feed_->PopFront();
      continue;
    }
    if (front->end) {
      if (passSeconds_ < front->seconds) return true;
      const bool decoderGoesOn = !front->last;
      feed_->PopFront();
      loopPointReached.Invoke();
      if (state_ != State::Playing) return false;  // a handler stopped or paused it
      if (isLooping && decoderGoesOn) {
        ++pass_;
        StartPass();
        continue;
      }
      if (isLooping) {  // looping was switched on after the decoder had stopped
        feed_->Restart();
        pass_ = 0;
        state_ = State::Starting;
        return true;
      }
      Stop();
      return false;
    }
    // The first frame of a pass shows at once; later ones when their time has come.
    if (shownInPass_ && front->seconds > passSeconds_) return true;
    width_ = front->width;
    height_ = front->height;
    targetPicture->Swap(front->width, front->height, front->pixels, true);
    feed_->PopFront();
    shownInPass_ = true;
    if (firstFrameNanos_ == 0) firstFrameNanos_ = SteadyNanos();
  }
  return true;
}

}  // namespace vz
