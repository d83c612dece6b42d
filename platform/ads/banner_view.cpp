/*
 * Loads a banner in a routine and puts it into the active scene as a canvas of its own. BannerView
 * and the routine share one State, so the routine can finish its wait after the view has gone. The
 * load counter in that State is how LoadAd and Destroy call off a routine that is still waiting.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/house_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"
#include "platform/render/canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace vz {
namespace {

constexpr const char* kObjectName = "adBanner";

}  // namespace

// What the banner's routine and its view share; the routine holds it alive while it loads.
struct BannerView::State {
  int load = 0;  // a load that is no longer the latest stops where it is
  Ref<GameObject> view;

  void Show(const HouseAd& ad, const std::string& unitId) {
    Scene* scene = Service<Engine>::Get() ? SceneManager::GetActiveScene() : nullptr;
    if (!scene) return;
    GameObject& root = scene->CreateObject(kObjectName);
    root.AddComponent<Canvas>();
    GameObject& strip = root.AddChild("banner");
    // Both anchors sit at the middle of the bottom edge. The strip runs from -416 to 416 across,
    // 832 in all, and reaches 130 up from the edge.
    strip.layout = LayoutBox{{0.5f, 1}, {0.5f, 1}, {-kWidth / 2, -kHeight}, {kWidth / 2, 0}, {0.5f, 1}};
    Image& picture = strip.AddComponent<Image>();
    picture.sprite = ad.picture;
    picture.sprite.name = unitId;
    Button& button = strip.AddComponent<Button>();
    button.targetGraphic = &picture;
    // The address is copied into the listener, because the ad it comes from belongs to the routine
    // and ends with it.
    button.onClick.AddListener([target = ad.target] {
      if (MobileAds* ads = MobileAds::Instance()) ads->OpenTarget(target);
    });
    view = &root;
  }

  void Hide() {
    if (view) vz::Destroy(*view);
    view = nullptr;
  }
};

namespace {

// The number given at the start is compared after each wait. If load 1 is still waiting when a
// second LoadAd raises the counter to 2, load 1 finds 1 != 2 and ends without showing anything. A
// failure stays in the loop and asks again; a success leaves it.
Routine LoadBanner(std::shared_ptr<BannerView::State> state, int load, std::string base, std::string unitId) {
  while (true) {
    HouseAd ad = co_await HouseAd::Load(base, unitId, HouseAd::Format::Banner, {});
    if (state->load != load) co_return;
    if (ad.loaded) {
      state->Show(ad, unitId);
      co_return;
    }
    Log::Error("Banner could not be loaded: " + ad.error);
    co_await WaitForSecondsRealtime{MobileAds::kRetrySeconds};
    if (state->load != load) co_return;
  }
}

}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition)
    : adUnitId_(std::move(adUnitId)), state_(std::make_shared<State>()) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) {
  // The old banner goes at once, so the place stays empty until the new load succeeds.
  state_->Hide();
  const int load = ++state_->load;
  if (MobileAds* ads = MobileAds::Instance()) ads->routines().Start(LoadBanner(state_, load, ads->base(), adUnitId_));
}

void BannerView::Destroy() {
  // Raising the counter stops a waiting routine, which would otherwise show its banner after this
  // call.
  ++state_->load;
  state_->Hide();
}

bool BannerView::IsShown() const { return static_cast<bool>(state_->view); }

}  // namespace vz
