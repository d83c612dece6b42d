#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/shared_text.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class Button;
class FirebaseRemoteConfig;
class Image;
class PlayerPrefsManager;
class Text;

// The memes menu's feed: one meme picture at a time from the list the makers publish in the
// remote values. Each press of the next button shows another (steering to unseen ones after a
// run of old ones), remembers which positions have been seen across runs, counts the unseen,
// marks a first sighting, and once every meme was seen unlocks a sound and an achievement. It
// also paces an interstitial ad every 35 to 59 memes and the one pop-up a scene of the hidden
// creator button after 35 to 49.
class MemeManager : public Behaviour {
 public:
  static constexpr int kCapacity = 200;
  static constexpr const char* kSeenKeyPrefix = "Meme";

  Ref<Image> meme;
  Ref<GameObject> newMemeWarningOnMeme;
  Ref<GameObject> secretVosko;
  Ref<GameObject> lockedBigPipi;
  Ref<GameObject> bigPipi;
  Ref<Button> buttonNext;
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<Text> newMemesText;
  Ref<FirebaseRemoteConfig> remoteConfig;
  // What asks the ad component for an interstitial; the scene wires it. Unwired, the request is
  // logged.
  std::function<void()> showInterstitial;

  int countdownForAd = 0;
  std::string currentMeme;
  bool buttonReady = false;
  bool newMemeAvailable1 = false;
  int numberOfNewMemes = 0;
  int noNewMemeInAWhile = 0;
  int number = 0;
  bool secretVoskoWasShown = false;
  int nonEmptyElements = 0;
  int countdownForSecretVosko = 0;
  int randomForSecretVosko = 0;
  bool seenAllMemesOnce = false;
  std::array<std::string, kCapacity> url;
  std::array<bool, kCapacity> seenMemeCounter{};

  const std::string& CurrentMeme() const { return currentMeme; }

  void Awake() override;
  void Start() override;
  void Update() override;

  // The next button: loads and shows another meme, unless one is on its way.
  void ShowMeme();
  void NewMemeHandler();
  void LoadSeenMemes();
  void SaveSeenMemes();

 private:
  Routine loadSpriteImageFromUrl();
  void SplitMemesList(const SharedText& list);
  void ShowInterstitial();

  // The list last split, so an unchanged one is not split again.
  SharedText splitList_;
  bool listSplit_ = false;
};

}  // namespace vz
