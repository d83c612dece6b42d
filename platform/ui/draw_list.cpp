/*
 * Flattens the object tree into a back-to-front list of items to draw. Collect starts a Walk at
 * each root, which carries the coordinate space and the clip down to the children and appends to
 * one shared vector.
 */
#include "platform/ui/draw_list.h"

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

void Walk(const GameObject& object, const Layout::Space& space, const std::optional<Rect>& clip, std::vector<DrawItem>& out) {
  if (!object.activeSelf()) return;
  Rect world = space.World();
  // An object outside the clip is left out, but its children are still walked, as they may reach
  // beyond its rectangle.
  bool visible = !clip || !clip->Intersect(world).Empty();
  if (visible) {
    const Outline* outline = object.GetComponent<Outline>();
    if (outline && !outline->enabled) outline = nullptr;
    const LayoutBox& box = object.layout;
    Vec2 pivot = space.ToWorld({space.rect.x + box.pivot.x * space.rect.width, space.rect.y + box.pivot.y * space.rect.height});
    auto add = [&](const Image* image, const Text* text, const Graphic& g) {
      out.push_back({&object, image, text, world, g.DrawColor(), clip, outline, object.transform.rotation.z, pivot});
    };
    if (auto* image = object.GetComponent<Image>(); image && image->enabled) add(image, nullptr, *image);
    if (auto* text = object.GetComponent<Text>(); text && text->enabled) add(nullptr, text, *text);
  }
  std::optional<Rect> inner = clip;
  if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->clipContent) {
    // The scroll view's own graphics keep the outer clip; only its children get the narrower one.
    inner = clip ? clip->Intersect(world) : world;
    if (inner->Empty()) return;
  }
  for (const auto& child : object.children()) Walk(*child, space.ForChild(*child), inner, out);
}

}  // namespace

std::vector<DrawItem> DrawList::Collect() {
  std::vector<DrawItem> out;
  for (GameObject* root : Layout::Roots()) Collect(*root, out);
  return out;
}

void DrawList::Collect(const GameObject& root, std::vector<DrawItem>& out) {
  // A starting object that has a parent takes the space and clip its ancestors give it, so a
  // subtree is placed as in the whole UI.
  Walk(root, root.parent() ? Layout::SpaceOf(root) : Layout::Space::ForRoot(root), root.parent() ? Layout::ClipRect(root) : std::nullopt, out);
}

}  // namespace vz
