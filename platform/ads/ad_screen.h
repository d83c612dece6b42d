#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

struct Sprite;
class Text;
class VideoPlayer;

// A full-screen ad over whatever scene is active: an interstitial's picture or a rewarded video,
// with a close button. It is kept across scene loads (an interstitial asked for just before a game
// reloads shows over the new game), lies above every scene's UI and takes every tap. A tap on the
// ad opens its target through the ads client.
class AdScreen : public Behaviour {
 public:
  // Objects: "<name>" (the kept root), "<name>/ad" (the picture or the video's frames),
  // "<name>/closeButton", and for a video "<name>/rewardText". Null without an active scene.
  static AdScreen* ShowPicture(const std::string& name, const Sprite& picture, std::string target,
                               double closeDelaySeconds);
  // The video plays at once; `onWatched` is called when it has played to its end, `onClosed`
  // when the screen closes (the close button, or a video that cannot be played).
  static AdScreen* ShowVideo(const std::string& name, const std::filesystem::path& video, std::string target);

  std::function<void()> onWatched;
  std::function<void()> onClosed;

  void Close();
  bool closable() const;
  VideoPlayer* player() const;

  // The back key closes the screen once it may be closed (after the scene's own back buttons have
  // seen that it covers them).
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static AdScreen* Open(const std::string& name, std::string target);
  Routine ShowCloseAfter(double seconds);
  void Watched();

  std::string target_;
  Ref<GameObject> close_;
  Ref<Text> rewardText_;
  bool closed_ = false;
};

}  // namespace vz
