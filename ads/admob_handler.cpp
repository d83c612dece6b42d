/*
 * Runs a banner, interstitials and rewarded videos for one component. Two paths lead to
 * RequestBanner: the delayed check begun in Start and the tutorial's close. Rewarded videos go
 * round a cycle: Start subscribes and loads, ShowRewardVideo records what is owed and shows, the
 * reward handler settles one owed flag, and the close handler loads the next video.
 */
#include "ads/admob_handler.h"

#include "app/player_prefs_manager.h"
#include "online/play_games_controller.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ui/side_menu.h"

namespace vz {
namespace {

// The record field each owed reward sets, in the order the flags are served.
constexpr std::int32_t PlayerPrefsManager::* kRewardFields[AdmobHandler::kLockedSounds] = {
    &PlayerPrefsManager::nani,   &PlayerPrefsManager::megalovaniaKazoo, &PlayerPrefsManager::wtf,
    &PlayerPrefsManager::simps,  &PlayerPrefsManager::cervello,         &PlayerPrefsManager::quorvel,
    &PlayerPrefsManager::dontDoItPlease};

constexpr double kBannerDelaySeconds = 2;

}  // namespace

AdmobHandler::AdmobHandler() = default;
AdmobHandler::~AdmobHandler() = default;

// Maps 0 to 6 onto lockedSound1 to lockedSound7, so 2 gives lockedSound3; an index outside that
// range gives null.
bool* AdmobHandler::OwedFlag(int index) {
  bool* flags[kLockedSounds] = {&lockedSound1, &lockedSound2, &lockedSound3, &lockedSound4,
                                &lockedSound5, &lockedSound6, &lockedSound7};
  return index >= 0 && index < kLockedSounds ? flags[index] : nullptr;
}

void AdmobHandler::Start() {
  StartCoroutine(BannerRoutine());
  // Has to come before RequestRewardVideo, which does nothing while rewardedVideo is null.
  rewardedVideo = events_.Start(
      *this, [this](const Reward& reward) { HandleRewardBasedVideoRewarded(reward); },
      [this] { HandleRewardBasedVideoClosed(); });
  RequestRewardVideo();
}

Routine AdmobHandler::BannerRoutine() {
  co_await WaitForSecondsRealtime{kBannerDelaySeconds};
  // Read after the wait, so a tutorial finished during the delay counts too.
  if (saveDataManager && saveDataManager->tutorialDone) RequestBanner();
}

void AdmobHandler::ClosingTutorial() {
  // Only the first close passes: counter is 0 then and 1 afterwards.
  if (tutorial && tutorial->StateText() == "closed" && counter <= 0) {
    RequestBanner();
    counter += 1;
  }
}

void AdmobHandler::RequestBanner() {
  // Both paths can run in one scene, so a second request replaces the first banner.
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_unique<BannerView>(ad_hooks::Ids().soundboardBanner, AdSize::Banner, AdPosition::Bottom);
  bannerView->LoadAd(ad_hooks::CreateNewRequest());
}

void AdmobHandler::BannerOnMenuOpening() {
  if (bannerView && loadingManager) loadingManager->CheckInternetOnMenuOpening();
}

void AdmobHandler::HideBanner() {
  // The pointer stays set, so BannerOnMenuOpening goes on making its check after a hide.
  if (bannerView) bannerView->Destroy();
}

bool AdmobHandler::BannerShown() const { return bannerView && bannerView->IsShown(); }

float AdmobHandler::BannerHeight() { return BannerView::kHeight; }

void AdmobHandler::ShowInterstitial() { RequestInterstitial(); }

void AdmobHandler::RequestInterstitial() {
  ad_hooks::RequestInterstitial(interstitial, ad_hooks::Ids().soundboardInterstitial);
}

void AdmobHandler::ShowRewardVideo(int whichSound) {
  // Checked before the flag is set, so that nothing is recorded as owed when no video can be
  // shown.
  if (!rewardedVideo || !rewardedVideo->IsLoaded()) return;
  if (bool* owed = OwedFlag(whichSound)) *owed = true;
  rewardedVideo->Show();
}

void AdmobHandler::RequestRewardVideo() {
  if (rewardedVideo) rewardedVideo->LoadAd(ad_hooks::CreateNewRequest(), ad_hooks::Ids().soundboardRewarded);
}

// One owed flag is served per reward, the first in order; a flag stays owed until then.
void AdmobHandler::HandleRewardBasedVideoRewarded(const Reward&) {
  for (int i = 0; i < kLockedSounds; ++i)
    if (bool* owed = OwedFlag(i); *owed) {
      // The table runs parallel to OwedFlag: i = 2 serves lockedSound3 and sets wtf to 1.
      if (saveDataManager) saveDataManager.get()->*kRewardFields[i] = 1;
      *owed = false;
      return;
    }
}

void AdmobHandler::HandleRewardBasedVideoClosed() { RequestRewardVideo(); }

}  // namespace vz
