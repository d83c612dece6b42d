/*
 * Turns pointer and scroll events into calls on the handlers of the object hit. Process keeps one
 * Pointer record per id and passes it to Down, Move or Up; a raycast finds the topmost object, and
 * its nearest ancestor with an active handler, or the object itself, is the one pressed. Down
 * remembers that object and the nearest view that can scroll, and Move may later take the press
 * from the first and give it to the second. Up settles the click and resets the record.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/scroll_rect.h"

namespace vz {
namespace {

bool TakesTaps(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (!c->enabled) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    // A scroll view takes taps without any graphic, so its empty areas can be dragged too.
    if (dynamic_cast<const ScrollRect*>(c.get())) return true;
  }
  return false;
}

// Pre-order, so whatever is found later is drawn over what was found before.
void Walk(GameObject& object, const Layout::Space& space, const std::optional<Rect>& clip, Vec2 point, GameObject*& hit) {
  if (!object.activeSelf()) return;
  Rect world = space.World();
  // The walk goes on after a hit, as a later object lies on top. Children are tried even when the
  // point misses their parent.
  if (TakesTaps(object) && world.Contains(point)) hit = &object;
  std::optional<Rect> inner = clip;
  if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->clipContent) {
    inner = clip ? clip->Intersect(world) : world;
    if (!inner->Contains(point)) return;  // nothing clipped away can take the tap
  }
  for (const auto& child : object.children()) Walk(*child, space.ForChild(*child), inner, point, hit);
}

bool HasHandler(const GameObject& object) {
  for (const auto& c : object.components())
    if (dynamic_cast<const PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

template <class Call>
void Send(GameObject* object, Call call) {
  // Handlers are gathered as references first and checked again before each call, because an
  // earlier one may remove components or hide the object.
  if (!object || !object->activeInHierarchy()) return;
  std::vector<Ref<Behaviour>> handlers;
  for (const auto& c : object->components())
    if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
  for (auto& h : handlers)
    if (h && h->isActiveAndEnabled()) call(*dynamic_cast<PointerHandler*>(h.get()));
}

bool WantsDrag(const GameObject& object) {
  for (const auto& c : object.components())
    if (auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->WantsDrag()) return true;
  return false;
}

ScrollRect* ScrollViewAt(GameObject* hit) {
  // A view that cannot scroll is passed over, so an outer one can get the gesture.
  for (GameObject* a = hit; a; a = a->parent())
    if (auto* scroll = a->GetComponent<ScrollRect>(); scroll && scroll->CanScroll()) return scroll;
  return nullptr;
}

}  // namespace

GameObject* EventSystem::Raycast(Vec2 point) {
  GameObject* hit = nullptr;
  for (GameObject* root : Layout::Roots()) Walk(*root, Layout::Space::ForRoot(*root), std::nullopt, point, hit);
  return hit;
}

GameObject* EventSystem::HandlerObject(GameObject* hit) {
  for (GameObject* a = hit; a; a = a->parent())
    if (HasHandler(*a)) return a;
  return nullptr;
}

Vec2 EventSystem::QueueTap(Input& input, const GameObject& object) {
  Vec2 centre = Layout::WorldRect(object).Center();
  input.QueuePointer({PointerPhase::Down, centre.x, centre.y});
  input.QueuePointer({PointerPhase::Up, centre.x, centre.y});
  return centre;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

void EventSystem::Process(const std::vector<PointerEvent>& pointers, const std::vector<ScrollEvent>& scrolls) {
  for (const PointerEvent& e : pointers) {
    // Creates the record on a pointer's first event.
    Pointer& p = pointers_[e.pointerId];
    switch (e.phase) {
      case PointerPhase::Down: Down(p, e); break;
      case PointerPhase::Move: Move(p, e); break;
      case PointerPhase::Up: Up(p, e); break;
    }
  }
  for (const ScrollEvent& e : scrolls)
    if (ScrollRect* scroll = ScrollViewAt(Raycast({e.x, e.y}))) scroll->ScrollBy(e.dy * scroll->scrollSensitivity);
}

namespace {
PointerEventData DataFor(const PointerEvent& e, Vec2 pressPosition, Vec2 last) {
  Vec2 at{e.x, e.y};
  return {e.pointerId, at, pressPosition, at - last};
}
}  // namespace

void EventSystem::Hover(Pointer& p, GameObject* hit, const PointerEvent& e) {
  std::vector<Ref<GameObject>> now;
  for (GameObject* a = hit; a; a = a->parent())
    if (HasHandler(*a)) now.emplace_back(a);
  PointerEventData data = DataFor(e, p.pressPosition, p.last);
  // The old chain of handler objects is compared with the new one: going from one button to
  // another within a panel sends exit to the first and enter to the second, while a panel with a
  // handler of its own hears nothing.
  auto old = std::move(p.hovered);
  p.hovered = now;
  for (auto& o : old)
    if (o && std::find(now.begin(), now.end(), o) == now.end())
      Send(o.get(), [&](PointerHandler& h) { h.OnPointerExit(data); });
  for (auto& n : now)
    if (n && std::find(old.begin(), old.end(), n) == old.end())
      Send(n.get(), [&](PointerHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Down(Pointer& p, const PointerEvent& e) {
  Vec2 at{e.x, e.y};
  GameObject* hit = Raycast(at);
  p.down = true;
  p.dragging = false;
  // Setting last here makes the delta that Hover passes on zero; the mouse's record would
  // otherwise still hold its position from before the press.
  p.pressPosition = p.last = at;
  Hover(p, hit, e);
  p.pressed = HandlerObject(hit);
  p.scroll = ScrollViewAt(hit);
  PointerEventData data = DataFor(e, at, at);
  Send(p.pressed.get(), [&](PointerHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(Pointer& p, const PointerEvent& e) {
  Vec2 at{e.x, e.y};
  PointerEventData data = DataFor(e, p.pressPosition, p.last);
  if (!p.dragging) Hover(p, Raycast(at), e);
  if (p.down) {
    Vec2 moved = at - p.pressPosition;
    if (p.dragging) {
      // The sign flips: a finger going up from y 300 to 290 has a delta of -10 and gives
      // DragBy(10).
      if (p.scroll) p.scroll->DragBy(-data.delta.y);
    } else if (p.pressed && WantsDrag(*p.pressed)) {
      // While the pressed object wants drags it keeps the press, and the scroll view below does
      // not take over.
      Send(p.pressed.get(), [&](PointerHandler& h) { h.OnDrag(data); });
    } else if (p.scroll && p.scroll->CanScroll() && std::hypot(moved.x, moved.y) > dragThreshold) {
      // The scroll view takes the press over: the pressed object hears it leave and end, no click.
      for (auto& o : p.hovered) Send(o.get(), [&](PointerHandler& h) { h.OnPointerExit(data); });
      p.hovered.clear();
      Send(p.pressed.get(), [&](PointerHandler& h) { h.OnPointerCancel(data); });
      p.pressed = nullptr;
      p.dragging = true;
      // This move itself does not scroll. The first DragBy comes with the next event and only that
      // event's delta, so the content does not jump by the threshold distance.
      p.scroll->BeginDrag();
    }
  }
  p.last = at;
}

void EventSystem::Up(Pointer& p, const PointerEvent& e) {
  Vec2 at{e.x, e.y};
  GameObject* hit = Raycast(at);
  PointerEventData data = DataFor(e, p.pressPosition, p.last);
  if (p.dragging) {
    if (p.scroll) p.scroll->EndDrag();
  } else if (p.down) {
    Hover(p, hit, e);
    if (GameObject* pressed = p.pressed.get()) {
      // Decided before the up handlers run, since they may hide what was under the finger.
      bool click = HandlerObject(hit) == pressed;
      // The up handlers may destroy the object; Send accepts the null that keep then gives.
      Ref<GameObject> keep(pressed);
      Send(pressed, [&](PointerHandler& h) { h.OnPointerUp(data); });
      if (click) Send(keep.get(), [&](PointerHandler& h) { h.OnPointerClick(data); });
    }
  }
  bool wasDragging = p.dragging;
  p.down = p.dragging = false;
  p.pressed = nullptr;
  p.scroll = nullptr;
  p.last = at;
  if (e.pointerId != kMousePointer) {
    Hover(p, nullptr, e);  // a lifted finger hovers over nothing
    // p refers into pointers_, so it must not be used after this.
    pointers_.erase(e.pointerId);
  } else if (wasDragging) {
    // Move leaves hover alone during a scroll drag, so the mouse's is brought up to date here.
    Hover(p, hit, e);
  }
}

}  // namespace vz
