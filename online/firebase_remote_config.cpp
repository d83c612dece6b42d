/*
 * Brings remotely set texts into the player record. The dependency check leads to the defaults,
 * then to a first read and fetch; the outcome comes back on the main thread, where a success
 * activates the values and starts one more read and fetch. Each read takes what is active at that
 * moment, so a fetch's own values reach the record only with a later read.
 */
#include "online/firebase_remote_config.h"

#include <map>

#include "app/player_prefs_manager.h"
#include "online/play_games_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"

namespace vz {
namespace {

RemoteConfigClient* Client() { return Service<RemoteConfigClient>::Get(); }

void LogUnresolved(DependencyStatus status) {
  Log::Error("Could not resolve all Firebase dependencies: " + std::string(DependencyStatusName(status)));
}

}  // namespace

void FirebaseRemoteConfig::Start() {
  RemoteConfigClient* client = Client();
  // No check has run here, so the status logged is the field's initial one.
  if (!client) return LogUnresolved(dependencyStatus);
  // The callback holds a Ref, so an answer that arrives after this component is gone changes
  // nothing.
  client->CheckAndFixDependencies([self = Ref<FirebaseRemoteConfig>(this)](DependencyStatus status) {
    if (!self) return;
    self->dependencyStatus = status;
    if (status == DependencyStatus::Available) {
      self->InitializeFirebase();
    } else {
      LogUnresolved(status);
    }
  });
}

void FirebaseRemoteConfig::InitializeFirebase() {
  const std::map<std::string, std::string> defaults = {
      {kNewsTitleKey, ""}, {kNewsBodyKey, ""}, {kNewsPictureKey, ""}, {kMemesKey, ""}};
  // Declared before the first read in FetchDataAsync, so the keys already have a fallback then.
  if (RemoteConfigClient* client = Client()) client->SetDefaults(defaults);
  Log::Info("RemoteConfig configured and ready!");
  isFirebaseInitialized = true;
  FetchDataAsync();
}

RemoteConfigTaskRef FirebaseRemoteConfig::FetchDataAsync() {
  Log::Info("Fetching data...");
  RemoteConfigClient* client = Client();
  RemoteConfigTaskRef fetch = client ? client->Fetch(0) : nullptr;
  // What is active now: values fetched by this call show at the next read, after activation.
  auto read = [client](const char* key) { return client ? client->GetValue(key) : std::string(); };
  newsTitle = read(kNewsTitleKey);
  newsBody = read(kNewsBodyKey);
  newsPicture = read(kNewsPictureKey);
  tempMemesContainer = read(kMemesKey);
  if (saveDataManager) {
    saveDataManager->newsTitle = SharedText(newsTitle);
    saveDataManager->newsText = SharedText(newsBody);
    saveDataManager->newsPicture = SharedText(newsPicture);
    saveDataManager->tempMemeContainer = SharedText(tempMemesContainer);
  }
  // Set even with no client, in which case the four values are empty strings.
  valuesLoaded = true;
  if (!fetch) return nullptr;
  return fetch->ContinueWithOnMainThread([self = Ref<FirebaseRemoteConfig>(this)](const RemoteConfigTask& task) {
    if (self) self->FetchComplete(task);
  });
}

void FirebaseRemoteConfig::FetchComplete(const RemoteConfigTask& fetchTask) {
  if (fetchTask.IsCanceled()) {
    Log::Info("Fetch canceled.");
    if (playGamesController) playGamesController->internetAvailableAtLaunch = false;
  } else if (fetchTask.IsFaulted()) {
    Log::Info("Fetch encountered an error.");
    if (playGamesController) playGamesController->internetAvailableAtLaunch = false;
  } else {
    Log::Info("Fetch completed successfully!");
  }

  RemoteConfigClient* client = Client();
  if (!client) return;
  const ConfigInfo info = client->Info();
  // The branches above only report how the task ended; activation depends on the client's own
  // record of its last fetch.
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      // Comes before the second read, which would otherwise copy the old values again.
      client->Activate();
      Log::Info("Remote data loaded and ready (last fetch time " +
                (info.fetchTime ? info.fetchTime->ToString() : std::string()) + ").");
      // Without this flag each success would start another fetch, and that one the next.
      if (!secondFetch) {
        FetchDataAsync();
        secondFetch = true;
      }
      break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        Log::Info("Fetch throttled until " + info.throttledEndTime.ToString());
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        Log::Info("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      break;
  }
}

}  // namespace vz
