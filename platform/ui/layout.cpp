/*
 * Works out where objects land on the canvas by carrying a scale and an offset from the root down
 * to each object. Rectangles stay unscaled in their parent's space until World maps them. SpaceOf
 * rebuilds the whole chain of parents on each call, so a tree walk is cheaper with ForChild.
 * Layout groups change the boxes these results come from, so rectangles read before Update may be
 * out of date after it.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/render/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace vz {
namespace {

// The space of an object whose unscaled rectangle in its parent's space is `local`.
Layout::Space Scaled(const Layout::Space& parent, const GameObject& object, const Rect& local) {
  const LayoutBox& box = object.layout;
  const Vec3& s = object.transform.scale;
  Vec2 pivot{local.x + box.pivot.x * local.width, local.y + box.pivot.y * local.height};
  Layout::Space space;
  space.rect = local;
  space.sx = parent.sx * s.x;
  space.sy = parent.sy * s.y;
  // Scaling about the pivot maps x to x * s + pivot * (1 - s), and the parent's mapping is applied
  // to that. With an unscaled parent, pivot 100 and scale 2 give an offset of -100: 100 stays at
  // 100 and 110 goes to 120.
  space.tx = parent.sx * pivot.x * (1 - s.x) + parent.tx;
  space.ty = parent.sy * pivot.y * (1 - s.y) + parent.ty;
  return space;
}

// An inactive object ends the walk for its whole subtree.
void UpdateTree(GameObject& object) {
  if (!object.activeSelf()) return;
  for (std::size_t i = 0; i < object.children().size(); ++i) UpdateTree(*object.children()[i]);
  for (const auto& c : object.components())
    if (auto* group = dynamic_cast<LayoutGroup*>(c.get()); group && group->enabled) group->Apply();
}

}  // namespace

// Anchors and offsets play no part for a root, but its position moves it and its pivot still
// centres its scale.
Layout::Space Layout::Space::ForRoot(const GameObject& root) {
  Rect local = CanvasRect();
  local.x += root.transform.position.x;
  local.y += root.transform.position.y;
  return Scaled(Space{}, root, local);
}

Layout::Space Layout::Space::ForChild(const GameObject& child) const { return Scaled(*this, child, PlaceBox(child, rect)); }

Rect Layout::Space::World() const {
  Vec2 a = ToWorld({rect.x, rect.y});
  Vec2 b = ToWorld({rect.xMax(), rect.yMax()});
  // A negative scale swaps the corners, so the smaller one is taken as the origin and the size
  // stays positive.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Equal anchors give a fixed size: in a parent 400 wide at 0, anchors of 0.5 with offsets -50 and
// 50 span 150 to 250. Anchors 0 and 1 with offsets 10 and -10 stretch it from 10 to 390.
Rect Layout::PlaceBox(const GameObject& object, const Rect& parent) {
  const LayoutBox& box = object.layout;
  float left = parent.x + box.anchorMin.x * parent.width + box.offsetMin.x;
  float top = parent.y + box.anchorMin.y * parent.height + box.offsetMin.y;
  float right = parent.x + box.anchorMax.x * parent.width + box.offsetMax.x;
  float bottom = parent.y + box.anchorMax.y * parent.height + box.offsetMax.y;
  return {left + object.transform.position.x, top + object.transform.position.y, right - left, bottom - top};
}

Layout::Space Layout::SpaceOf(const GameObject& object) {
  if (!object.parent()) return Space::ForRoot(object);
  return SpaceOf(*object.parent()).ForChild(object);
}

Rect Layout::WorldRect(const GameObject& object) { return SpaceOf(object).World(); }

std::optional<Rect> Layout::ClipRect(const GameObject& object) {
  std::optional<Rect> clip;
  for (const GameObject* a = object.parent(); a; a = a->parent())
    if (auto* scroll = a->GetComponent<ScrollRect>(); scroll && scroll->clipContent) {
      Rect r = WorldRect(*a);
      // The first clip is taken whole, since an unset value means no clipping rather than an empty
      // area.
      clip = clip ? clip->Intersect(r) : r;
    }
  return clip;
}

std::vector<GameObject*> Layout::Roots() {
  std::vector<GameObject*> roots;
  Engine* engine = Service<Engine>::Get();
  if (!engine) return roots;
  for (Scene* scene : engine->LoadedScenes())
    for (const auto& r : scene->roots())
      if (auto* canvas = r->GetComponent<Canvas>(); canvas && canvas->enabled) roots.push_back(r.get());
  return roots;
}

void Layout::Update() {
  // The UI system places its own list of live groups; without one, every canvas tree is walked.
  if (UiSystem* ui = Service<UiSystem>::Get()) {
    ui->ApplyLayoutGroups();
    return;
  }
  for (GameObject* root : Roots()) Update(*root);
}

void Layout::Update(GameObject& root) { UpdateTree(root); }

}  // namespace vz
