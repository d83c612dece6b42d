/*
 * Builds the full-screen ad object and runs it until it closes. Open makes the frame that both
 * kinds share: a kept root with a shade, an ad image that can be tapped, and a close button.
 * ShowPicture and ShowVideo then fill the image. The caller sets the callbacks on the returned
 * screen. Button, back key and playback error all end in Close, which reports through onClosed at
 * most once.
 */
#include "platform/ads/ad_screen.h"

#include "platform/ads/mobile_ads.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_player.h"

namespace vz {
namespace {

constexpr Color kShade = Color::Bytes(0, 0, 0);
constexpr Color kCloseFace = Color::Bytes(255, 255, 255, 230);
constexpr Color kCloseInk = Color::Bytes(20, 20, 24);
constexpr Color kNoteInk = Color::Bytes(255, 255, 255);

GameObject& Child(GameObject& parent, const std::string& name, const LayoutBox& box) {
  GameObject& child = parent.AddChild(name);
  child.layout = box;
  return child;
}

Text& Label(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& text, int size,
            Color color) {
  Text& label = Child(parent, name, box).AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = TextAnchor::MiddleCenter;
  label.fontStyle = FontStyle::Bold;
  return label;
}

}  // namespace

// The engine is tested before the scene manager is asked, so without an engine the answer is
// simply null, and both Show methods pass that null on to their caller.
AdScreen* AdScreen::Open(const std::string& name, std::string target) {
  Scene* scene = Service<Engine>::Get() ? SceneManager::GetActiveScene() : nullptr;
  if (!scene) return nullptr;
  GameObject& root = scene->CreateObject(name);
  root.AddComponent<Canvas>();
  SceneManager::DontDestroyOnLoad(root);
  // The shade takes every tap, so nothing of the scene below reacts while the ad is up.
  root.AddComponent<Image>().color = kShade;
  auto& screen = root.AddComponent<AdScreen>();
  screen.target_ = std::move(target);

  Image& ad = Child(root, "ad", LayoutBox::Fill()).AddComponent<Image>();
  ad.preserveAspect = true;
  Button& open = ad.gameObject().AddComponent<Button>();
  open.targetGraphic = &ad;
  // Pressed looks the same as normal, so the ad's picture does not change colour under a finger.
  open.colors.pressedColor = open.colors.normalColor;
  // The screen and the client are both looked up when the tap comes, not when the button is made;
  // if either is gone, the tap does nothing.
  open.onClick.AddListener([self = Ref<AdScreen>(&screen)] {
    MobileAds* ads = MobileAds::Instance();
    if (self && ads) ads->OpenTarget(self->target_);
  });

  GameObject& close = Child(root, "closeButton", LayoutBox::Rect(936, 48, 104, 104));
  Image& face = close.AddComponent<Image>();
  face.color = kCloseFace;
  Button& button = close.AddComponent<Button>();
  button.targetGraphic = &face;
  button.onClick.AddListener([self = Ref<AdScreen>(&screen)] {
    if (self) self->Close();
  });
  Label(close, "label", LayoutBox::Fill(), "\u00d7", 72, kCloseInk);
  screen.close_ = &close;
  return &screen;
}

AdScreen* AdScreen::ShowPicture(const std::string& name, const Sprite& picture, std::string target,
                                double closeDelaySeconds) {
  AdScreen* screen = Open(name, std::move(target));
  if (!screen) return nullptr;
  screen->gameObject().FindChild("ad")->GetComponent<Image>()->sprite = picture;
  // Hiding the button also holds back the back key, because closable() reads the button's active
  // state. ShowCloseAfter lifts both at once.
  screen->close_->SetActive(false);
  screen->StartCoroutine(screen->ShowCloseAfter(closeDelaySeconds));
  return screen;
}

// Unlike a picture, a video keeps its close button from the start, so the user may leave early. In
// that case onClosed comes without onWatched, and a caller must not take closing as a sign of a
// reward.
AdScreen* AdScreen::ShowVideo(const std::string& name, const std::filesystem::path& video, std::string target) {
  AdScreen* screen = Open(name, std::move(target));
  if (!screen) return nullptr;
  GameObject& root = screen->gameObject();
  // A vertical anchor of 1 is the bottom edge, as in the banner's layout. Offsets -170 and -40
  // give a text strip 130 units high that ends 40 above that edge, with 40 free at each side.
  screen->rewardText_ = &Label(root, "rewardText", LayoutBox{{0, 1}, {1, 1}, {40, -170}, {-40, -40}},
                               "Watch to the end for your reward", 44, kNoteInk);
  auto& player = root.AddComponent<VideoPlayer>();
  root.FindChild("ad")->GetComponent<Image>()->sprite = player.Picture();
  player.clip = VideoClip::FromFile(video);
  // With looping off, the loop point is the end of the clip, so reaching it means the video has
  // played through.
  player.isLooping = false;
  Ref<AdScreen> self = screen;
  player.loopPointReached.AddListener([self] {
    if (self) self->Watched();
  });
  player.errorReceived.AddListener([self](const std::string&) {
    if (self) self->Close();
  });
  player.Play();
  return screen;
}

Routine AdScreen::ShowCloseAfter(double seconds) {
  co_await WaitForSecondsRealtime{seconds};
  // The button may have gone during the wait, so the reference is tested again.
  if (close_) close_->SetActive(true);
}

// The screen stays up after the reward, and the user closes it. For a video watched to its end,
// onWatched therefore comes before onClosed.
void AdScreen::Watched() {
  if (rewardText_) rewardText_->text = "Reward earned";
  if (onWatched) onWatched();
}

bool AdScreen::closable() const { return close_ && close_->activeSelf(); }

VideoPlayer* AdScreen::player() const { return gameObject().GetComponent<VideoPlayer>(); }

void AdScreen::Close() {
  if (closed_) return;
  // Set before anything else, so a second call, even one made from within the steps below, returns
  // at the guard and onClosed is not raised twice.
  closed_ = true;
  if (VideoPlayer* video = player()) video->Stop();
  gameObject().SetActive(false);  // gone from the screen and from the taps at once
  Destroy(gameObject());
  if (onClosed) onClosed();
}

void AdScreen::LateUpdate() {
  Engine* engine = Service<Engine>::Get();
  if (engine && engine->input().GetKeyDown(Key::Escape) && closable()) Close();
}

// Ended with the app (or destroyed by its ad): no closed event, since nobody is left to hear it.
void AdScreen::OnDestroy() { closed_ = true; }

}  // namespace vz
