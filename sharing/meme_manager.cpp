#include "sharing/meme_manager.h"

#include <algorithm>
#include <string_view>

#include "app/player_prefs_manager.h"
#include "online/firebase_remote_config.h"
#include "online/gpgs_ids.h"
#include "online/network_picture.h"
#include "online/play_games_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/service.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

// Inclusive bounds of the draws (Random::Range excludes its upper end).
constexpr int kAdMin = 35, kAdMax = 59;
constexpr int kSecretVoskoMin = 35, kSecretVoskoMax = 49;
// Old memes in a row after which the next press goes to the first unseen one.
constexpr int kSteerAfter = 18;

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

std::string SeenKey(int position) { return MemeManager::kSeenKeyPrefix + std::to_string(position); }

}  // namespace

void MemeManager::Awake() {
  countdownForSecretVosko = 0;
  countdownForAd = 0;
  noNewMemeInAWhile = 0;
  randomForSecretVosko = Random::Range(kSecretVoskoMin, kSecretVoskoMax + 1);
  // The record has restored itself by now: the counter reads right in the first frame drawn.
  LoadSeenMemes();
  NewMemeHandler();
}

void MemeManager::Start() {
  number = 0;
  buttonReady = true;
  LoadSeenMemes();
  NewMemeHandler();
}

void MemeManager::Update() {
  if (remoteConfig && remoteConfig->ValuesLoaded() && saveDataManager) SplitMemesList(saveDataManager->tempMemeContainer);

  if (countdownForSecretVosko >= randomForSecretVosko && !secretVoskoWasShown) {
    countdownForSecretVosko = 0;
    SetShown(secretVosko, true);
    secretVoskoWasShown = true;
  }

  if (buttonNext && buttonNext->interactable != buttonReady) buttonNext->interactable = buttonReady;

  seenAllMemesOnce = saveDataManager && saveDataManager->seenAllMemesOnce;
  if (seenAllMemesOnce) {
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_lord_of_the_memes);
    SetShown(bigPipi, true);
    SetShown(lockedBigPipi, false);
  }
}

// Entries are the parts between commas, as they are: empty parts count, nothing is trimmed.
// Beyond the capacity the rest of the list is left out. Entries past the new count keep their
// old texts, unused. The list is split again only when the record holds another text than the
// one split last, which gives the same entries as splitting every frame.
void MemeManager::SplitMemesList(const SharedText& list) {
  if (listSplit_ && list.SharesTextWith(splitList_)) return;
  listSplit_ = true;
  splitList_ = list;
  const std::string_view text = list ? std::string_view(*list) : std::string_view();
  int count = 0;
  std::size_t from = 0;
  while (count < kCapacity) {
    const std::size_t comma = text.find(',', from);
    const std::string_view part = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    if (url[count] != part) url[count].assign(part);
    ++count;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  nonEmptyElements = count;
}

void MemeManager::ShowMeme() {
  if (!buttonReady) return;
  buttonReady = false;
  StartCoroutine(loadSpriteImageFromUrl());
}

void MemeManager::ShowInterstitial() {
  if (showInterstitial)
    showInterstitial();
  else
    Log::Info("Interstitial requested by the memes feed");
}

Routine MemeManager::loadSpriteImageFromUrl() {
  const int adAfter = Random::Range(kAdMin, kAdMax + 1);
  if (countdownForAd >= adAfter) {
    ShowInterstitial();
    countdownForAd = 0;
    buttonReady = true;
    co_return;
  }

  if (noNewMemeInAWhile > kSteerAfter && numberOfNewMemes != 0) {
    number = static_cast<int>(std::find(seenMemeCounter.begin(), seenMemeCounter.end(), false) - seenMemeCounter.begin());
  } else {
    number = nonEmptyElements > 0 ? Random::Range(0, nonEmptyElements) : 0;
  }
  currentMeme = url[number];

  NetworkPicture picture = co_await NetworkPicture::Download(currentMeme);
  if (!picture.error.empty()) {
    Log::Info("Download failed");
    buttonReady = true;
    co_return;
  }
  if (meme) meme->sprite = std::move(picture.sprite);
  buttonReady = true;
  ++countdownForAd;
  ++countdownForSecretVosko;

  if (seenMemeCounter[number]) {
    SetShown(newMemeWarningOnMeme, false);
    if (std::find(seenMemeCounter.begin(), seenMemeCounter.end(), false) != seenMemeCounter.end()) ++noNewMemeInAWhile;
  } else {
    SetShown(newMemeWarningOnMeme, true);
    noNewMemeInAWhile = 0;
    seenMemeCounter[number] = true;
    SaveSeenMemes();
  }
  NewMemeHandler();
}

void MemeManager::NewMemeHandler() {
  const auto listed = seenMemeCounter.begin() + std::clamp(nonEmptyElements, 0, kCapacity);
  const int unseen = static_cast<int>(std::count(seenMemeCounter.begin(), listed, false));
  newMemeAvailable1 = unseen > 0;
  const bool online = saveDataManager && saveDataManager->isOnline == 1;
  if (online && newMemeAvailable1) {
    numberOfNewMemes = unseen;
    if (newMemesText) newMemesText->text = "Unseen Memes: " + std::to_string(numberOfNewMemes);
  } else if (online) {
    numberOfNewMemes = 0;
    if (newMemesText) newMemesText->text = "Unseen Memes: 0";
    // Before the first list arrives there is nothing to have seen all of.
    if (nonEmptyElements > 0) {
      seenAllMemesOnce = true;
      saveDataManager->seenAllMemesOnce = true;
    }
  } else if (newMemesText) {
    newMemesText->text = "Unseen Memes: ??";
  }
}

void MemeManager::LoadSeenMemes() {
  PreferencesStore* store = Service<PreferencesStore>::Get();
  for (int i = 0; i < kCapacity; ++i) seenMemeCounter[i] = store && store->GetInt(SeenKey(i), 0) != 0;
}

void MemeManager::SaveSeenMemes() {
  PreferencesStore* store = Service<PreferencesStore>::Get();
  if (!store) return;
  for (int i = 0; i < kCapacity; ++i) store->SetInt(SeenKey(i), seenMemeCounter[i] ? 1 : 0);
}

}  // namespace vz
