#include "platform/ui/keyboard_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace vz {
namespace {

// Room kept between an item scrolled into view and its list's edge.
constexpr float kScrollMargin = 24;

ScrollRect* ViewAbove(const GameObject& object) {
  for (GameObject* p = object.parent(); p; p = p->parent())
    if (auto* view = p->GetComponent<ScrollRect>(); view && view->isActiveAndEnabled()) return view;
  return nullptr;
}

bool Within(const GameObject* object, const GameObject& ancestor) {
  for (; object; object = object->parent())
    if (object == &ancestor) return true;
  return false;
}

// Reading order: rows from the top (items whose tops are within a few units share a row), then
// from the left.
bool ReadsBefore(const Rect& a, const Rect& b) {
  if (std::fabs(a.y - b.y) > 4) return a.y < b.y;
  return a.x < b.x;
}

}  // namespace

GameObject* KeyboardFocus::focused() const { return focused_.get(); }

std::optional<Rect> KeyboardFocus::RingRect() const {
  if (!showing_ || !focused_ || !focused_->activeInHierarchy()) return std::nullopt;
  return Layout::WorldRect(*focused_);
}

void KeyboardFocus::Focus(GameObject& object) { MoveTo(&object); }

void KeyboardFocus::Clear() {
  focused_ = nullptr;
  showing_ = false;
}

std::vector<GameObject*> KeyboardFocus::Reachable(const std::vector<Selectable*>& selectables) const {
  std::vector<GameObject*> reachable;
  for (Selectable* s : selectables) {
    if (!s->lifecycle().awoken || !s->IsInteractable()) continue;
    GameObject& object = s->gameObject();
    const Rect rect = Layout::WorldRect(object);
    if (rect.Empty()) continue;
    const Vec2 centre = rect.Center();
    if (ScrollRect* view = ViewAbove(object)) {
      // Scrolled out of its list: reachable when the list itself is, at the nearest point of it.
      const Rect viewRect = Layout::WorldRect(view->gameObject());
      if (viewRect.Empty() || centre.x < viewRect.x || centre.x >= viewRect.xMax()) continue;
      if (!viewRect.Contains(centre)) {
        const Vec2 probe{centre.x, std::clamp(centre.y, viewRect.y + 1, viewRect.yMax() - 1)};
        if (Within(EventSystem::Raycast(probe), view->gameObject())) reachable.push_back(&object);
        continue;
      }
    } else if (!Layout::CanvasRect().Contains(centre)) {
      continue;
    }
    if (EventSystem::HandlerObject(EventSystem::Raycast(centre)) == &object) reachable.push_back(&object);
  }
  std::sort(reachable.begin(), reachable.end(), [](GameObject* a, GameObject* b) {
    return ReadsBefore(Layout::WorldRect(*a), Layout::WorldRect(*b));
  });
  return reachable;
}

void KeyboardFocus::MoveTo(GameObject* object) {
  focused_ = object;
  showing_ = object != nullptr;
  if (!object) return;
  ScrollRect* view = ViewAbove(*object);
  if (!view) return;
  const Rect item = Layout::WorldRect(*object);
  const Rect viewRect = Layout::WorldRect(view->gameObject());
  if (item.yMax() > viewRect.yMax())
    view->ScrollBy(item.yMax() - viewRect.yMax() + kScrollMargin);
  else if (item.y < viewRect.y)
    view->ScrollBy(item.y - viewRect.y - kScrollMargin);
  Layout::Update();
}

void KeyboardFocus::Process(Input& input, const std::vector<Selectable*>& selectables, bool typing) {
  // The pointer hides the ring, unless what came was the tap the last press queued.
  if (!pressQueued_)
    for (const auto& pointer : input.PointerEvents())
      if (pointer.phase == PointerPhase::Down) showing_ = false;
  pressQueued_ = false;

  const bool tab = input.GetKeyDown(Key::Tab);
  const bool shift = input.GetKey(Key::Shift);
  const Key arrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};
  Key arrow = Key::Other;  // none
  for (Key k : arrows)
    if (input.GetKeyDown(k)) arrow = k;
  const bool press = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space);
  if (typing) arrow = Key::Other;
  const bool moved = arrow != Key::Other;
  if (!tab && !moved && (!press || typing)) return;

  const std::vector<GameObject*> reachable = Reachable(selectables);
  const auto current = std::find(reachable.begin(), reachable.end(), focused_.get());
  const bool inPlace = current != reachable.end();

  // A slider in focus takes Left and Right as steps of a tenth of its range; Enter leaves it as
  // it is (a tap at its centre would set it to the middle).
  Slider* slider = inPlace && showing_ ? focused_->GetComponent<Slider>() : nullptr;
  if (slider && (arrow == Key::Left || arrow == Key::Right)) {
    const float step = (slider->maxValue - slider->minValue) / 10;
    slider->SetValue(slider->value() + (arrow == Key::Right ? step : -step));
    input.Consume(arrow);
    return;
  }
  if (press && slider) return;
  if (press && inPlace && showing_) {
    EventSystem::QueueTap(input, *focused_);
    pressQueued_ = true;
    input.Consume(Key::Enter);
    input.Consume(Key::Space);
    return;
  }
  if (reachable.empty()) return;
  if (tab) {
    input.Consume(Key::Tab);
    if (!inPlace) {
      MoveTo(shift ? reachable.back() : reachable.front());
      return;
    }
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(reachable.size());
    const std::ptrdiff_t at = current - reachable.begin();
    MoveTo(reachable[static_cast<std::size_t>((at + (shift ? n - 1 : 1)) % n)]);
    return;
  }
  if (!moved) return;
  const Key way = arrow;
  input.Consume(way);
  if (!inPlace || !showing_) {
    MoveTo(inPlace ? focused_.get() : reachable.front());
    return;
  }
  // The nearest one that way, a step sideways counting double, so a column is followed before a
  // neighbouring one is jumped to.
  const Vec2 from = Layout::WorldRect(*focused_).Center();
  GameObject* best = nullptr;
  float bestScore = 0;
  for (GameObject* candidate : reachable) {
    if (candidate == focused_.get()) continue;
    const Vec2 to = Layout::WorldRect(*candidate).Center();
    const float dx = to.x - from.x, dy = to.y - from.y;
    float along = 0, across = 0;
    switch (way) {
      case Key::Left: along = -dx, across = dy; break;
      case Key::Right: along = dx, across = dy; break;
      case Key::Up: along = -dy, across = dx; break;
      default: along = dy, across = dx; break;
    }
    if (along <= 1) continue;
    const float score = along + 2 * std::fabs(across);
    if (!best || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  if (best) MoveTo(best);
}

}  // namespace vz
