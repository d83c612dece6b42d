#include "scenes/main_scene_backdrop.h"

#include <cstdint>
#include <string>

#include "menus/background_scroller.h"
#include "menus/parallax_effect.h"
#include "platform/ui/image.h"
#include "scenes/main_scene_style.h"
#include "scenes/ui_factory.h"
#include "scenes/whole_unit_placement.h"

namespace vz {
namespace {

constexpr float kPartWidth = 1600;  // wider than the screen by the loop's drift to the right
constexpr float kPartHeight = 1920;
constexpr int kBubbles = 14;
// Units a second: a loop in about ten minutes. Slow enough that the screen, drawn only when it
// changes by a whole unit, is redrawn a few times a second while it idles.
constexpr float kDriftSpeed = 3;
constexpr Color kBubble{1, 1, 1, 0.12f};

// The same bubbles in every part, from a fixed sequence, each wholly inside its part so that the
// parts join without a seam.
void Bubbles(GameObject& part) {
  std::uint32_t state = 20260314;
  auto next = [&state](float low, float high) {
    state = state * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kBubbles; ++i) {
    const float size = next(60, 220);
    Image& bubble = ui::Picture(part, "bubble" + std::to_string(i + 1),
                                LayoutBox::Rect(next(0, kPartWidth - size), next(0, kPartHeight - size), size, size),
                                kBubble, style::kRound);
    bubble.raycastTarget = false;
  }
}

}  // namespace

void LayMainSceneBackdrop(GameObject& canvas) {
  // Laid out as the parallax will lay it out at its start, so the first frame is already right.
  auto& parallax = ui::Panel(canvas, "backgroundDrift", LayoutBox::Fill()).AddComponent<ParallaxEffect>();
  GameObject& drift = parallax.gameObject();
  drift.layout = LayoutBox::Fill(-parallax.Border, -parallax.Border, -parallax.Border, -parallax.Border);
  auto& scroller = drift.AddComponent<BackgroundScroller>();
  scroller.scrollingSpeedY = kDriftSpeed;
  float y = 0;
  for (Ref<GameObject>* part : {&scroller.topPart, &scroller.middlePart, &scroller.bottomPart}) {
    GameObject& object = ui::Panel(drift, "", LayoutBox::Rect(-(kPartWidth - 1080) / 2, 0, kPartWidth, kPartHeight));
    object.transform.position = {0, y, 0};
    GameObject& bubbles = ui::Panel(object, "bubbles", LayoutBox::Fill());
    bubbles.AddComponent<WholeUnitPlacement>();
    Bubbles(bubbles);
    *part = &object;
    y += kPartHeight;
  }
  scroller.topPart->name = "topPart";
  scroller.middlePart->name = "middlePart";
  scroller.bottomPart->name = "bottomPart";
}

}  // namespace vz
