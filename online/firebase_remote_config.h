#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"
#include "platform/services/remote_config_client.h"

namespace vz {

class PlayGamesController;
class PlayerPrefsManager;

// The soundboard's remote values: the news (title, body, picture address) and the memes list.
// At start it checks the remote-configuration client, declares the four keys with empty
// defaults, then copies the active values into the player record and fetches; after the first
// successful fetch it reads once more, so values published since the last run show in this one.
// A fetch that is cancelled or fails lets the next successful connectivity check fetch again.
class FirebaseRemoteConfig : public Behaviour {
 public:
  static constexpr const char* kNewsTitleKey = "newsAndUpdates1";
  static constexpr const char* kNewsBodyKey = "newsAndUpdates2";
  static constexpr const char* kNewsPictureKey = "newsAndUpdates3";
  static constexpr const char* kMemesKey = "memes";

  Ref<PlayerPrefsManager> saveDataManager;
  Ref<PlayGamesController> playGamesController;
  bool secondFetch = false;
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  bool isFirebaseInitialized = false;
  std::string newsTitle;
  std::string newsBody;
  std::string newsPicture;
  std::string tempMemesContainer;
  bool valuesLoaded = false;  // the values have been read once; never cleared

  bool ValuesLoaded() const { return valuesLoaded; }

  void Start() override;
  // Copies the active values into the record and starts a fetch; the task ends after the
  // fetch's outcome has been handled. Empty when no client is installed.
  RemoteConfigTaskRef FetchDataAsync();
  void GetData() { FetchDataAsync(); }

 private:
  void InitializeFirebase();
  void FetchComplete(const RemoteConfigTask& fetchTask);
};

}  // namespace vz
