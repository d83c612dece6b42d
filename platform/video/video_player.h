#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"
#include "platform/render/sprite.h"

namespace vz {

class AudioSource;
class PixelPicture;
class VideoFeed;
struct VideoClip;

// Plays a video clip: its frames into a picture holder that an image shows, its sound through an
// audio source of our mixer, each frame shown when the sound's clock reaches it (the real clock
// for a silent video). Decoding runs on a thread of its own into a few frames ahead; in a
// deterministic run (headless, tests) it runs in the player's Update in bounded steps, so a script
// sees the same frames on any machine. Sound and pictures follow real time, not the time scale.
//
//   player.clip = VideoClip::FromFile(path);   image.sprite = player.Picture();
//   player.isLooping = true;  player.Play();   player.loopPointReached.AddListener(...);
class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // Takes effect at the next Play from a stop.
  std::shared_ptr<const VideoClip> clip;
  // At the end, start again from the first frame (read at each end).
  bool isLooping = false;
  // Where the sound plays; left empty, the player adds a source to its own object at the first Play.
  Ref<AudioSource> audioOutput;
  // Where the frames go; an image shows them through Picture(). It keeps the last frame shown.
  std::shared_ptr<PixelPicture> targetPicture;

  // A sprite of the holder, for an Image.
  Sprite Picture() const;

  // Starts from the first frame, or goes on after a Pause. The first frame is shown as soon as it
  // is decoded, and the clock starts there.
  void Play();
  void Pause();
  // Back to the start: the next Play begins at the first frame.
  void Stop();

  bool isPlaying() const { return state_ == State::Starting || state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the current pass.
  double time() const { return passSeconds_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The end of each pass through the clip, looping or not (not looping, the player has stopped).
  Event<> loopPointReached;
  // The clip could not be opened or decoded; the player has stopped. One log line says so too.
  Event<const std::string&> errorReceived;

  // Steady-clock nanoseconds at which the last Play's first frame was put into the holder; 0 before.
  std::int64_t firstFrameNanos() const { return firstFrameNanos_; }

  void Update() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Starting, Playing, Paused };

  bool Threaded() const;
  void Fail(const std::string& why);
  // Shows the newest frame that is due; handles a pass's end. False when the player stopped.
  bool ShowDueFrames();
  double Clock();
  void StartPass();

  State state_ = State::Stopped;
  State resumeState_ = State::Playing;  // what Play after a Pause goes back to
  bool shownInPass_ = false;
  std::unique_ptr<VideoFeed> feed_;
  std::shared_ptr<const VideoClip> feedClip_;
  Ref<AudioSource> sound_;  // the output this play's sound was started on
  int pass_ = 0;
  double passSeconds_ = 0;
  double anchor_ = 0;  // real time at which the current pass would have started
  int width_ = 0, height_ = 0;
  std::int64_t firstFrameNanos_ = 0;
};

}  // namespace vz
