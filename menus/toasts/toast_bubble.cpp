/*
 * Draws the toast service's current message. Create builds the canvas, bubble and text, hidden at
 * first, and wires them into the component; each late update then polls the service, switches the
 * bubble, lays it out again when the text or the share sheet's state has changed, and sets the
 * fade. The timing comes from the service; nothing here counts seconds.
 */
#include "menus/toasts/toast_bubble.h"

#include <algorithm>

#include "platform/engine/scene_manager.h"
#include "platform/render/canvas.h"
#include "platform/engine/service.h"
#include "platform/system/share_sheet.h"
#include "platform/system/toast_service.h"
#include "platform/ui/image.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"

namespace vz {
namespace {
constexpr float kMaxTextWidth = 860;
constexpr float kPaddingX = 48, kPaddingY = 30;
constexpr float kBottomMargin = 230;
constexpr float kTopMargin = 300;  // under the header bar
constexpr double kFadeSeconds = 0.2;
const Color kBubbleColor = Color::Bytes(40, 40, 52, 235);
}  // namespace

ToastBubble& ToastBubble::Create(GameObject& root) {
  root.AddComponent<Canvas>();
  GameObject& bubble = root.AddChild("toastBubble");
  Image& background = bubble.AddComponent<Image>();
  background.color = kBubbleColor;
  background.sprite = Sprite::FromFile("Pictures/button_rounded.png");
  background.raycastTarget = false;
  GameObject& textObject = bubble.AddChild("toastText");
  textObject.layout = LayoutBox::Fill(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
  Text& label = textObject.AddComponent<Text>();
  label.fontSize = 40;
  label.color = Color::White();
  label.alignment = TextAnchor::MiddleCenter;
  label.richText = false;  // shown exactly as given
  bubble.SetActive(false);

  ToastBubble& component = root.AddComponent<ToastBubble>();
  component.bubble = &bubble;
  component.background = &background;
  component.label = &label;
  return component;
}

void ToastBubble::Awake() {
  // Under a parent the object is left to the parent's lifetime.
  if (!gameObject().parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void ToastBubble::LateUpdate() {
  ToastService* toasts = Service<ToastService>::Get();
  bool showing = toasts && toasts->showing();
  if (!bubble) return;
  if (bubble->activeSelf() != showing) bubble->SetActive(showing);
  if (!showing || !label || !background) return;

  const ShareSheet* sheet = Service<ShareSheet>::Get();
  const bool raised = sheet && sheet->open();
  // The label's text doubles as the record of what was laid out, so measuring runs only on a
  // change.
  if (label->text != toasts->currentText() || raised != raised_) {
    label->text = toasts->currentText();
    raised_ = raised;
    Vec2 size = label->PreferredSize(kMaxTextWidth);
    // Text 400 wide gives 400 + 2 * 48 = 496, placed at (1080 - 496) / 2 = 292.
    float width = std::max(size.x, 120.0f) + 2 * kPaddingX;
    float height = std::max(size.y, label->LineHeight()) + 2 * kPaddingY;
    float left = (1080 - width) / 2;
    // A bubble 110 high starts at 1920 - 230 - 110 = 1580, so more lines make it grow upwards.
    bubble->layout = LayoutBox::Rect(left, raised ? kTopMargin : 1920 - kBottomMargin - height, width, height);
  }
  // A short fade at both ends, so a toast does not blink in and out.
  double shown = toasts->currentShownSeconds(), left = toasts->currentLengthSeconds() - shown;
  // The nearer end decides: 0.05 s from either one gives 0.05 / 0.2 = 0.25.
  float alpha = static_cast<float>(std::clamp(std::min(shown, left) / kFadeSeconds, 0.0, 1.0));
  background->color.a = kBubbleColor.a * alpha;
  label->color.a = alpha;
}

}  // namespace vz
