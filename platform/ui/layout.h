#pragma once

#include <optional>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect.h"

namespace vz {

// Where UI objects are on the 1080 x 1920 reference canvas.
//
// A root object covers the whole reference canvas and its layout box is not read; the roots with a
// Canvas are the UI's.
// Every other object's box is placed inside its parent's rectangle by anchors and offsets, then
// moved by its transform position (x, y; y down) and scaled by transform.scale about its pivot.
// A parent's scale applies to its whole subtree. Rotation is not part of the rectangle: a renderer
// may turn the drawn picture about the pivot.
class Layout {
 public:
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kCanvasHeight = 1920;
  static Rect CanvasRect() { return {0, 0, kCanvasWidth, kCanvasHeight}; }

  // An object's own coordinate space: its rectangle there (children are laid out inside it) and
  // the mapping of that space to the canvas. Walks of a whole tree carry it down one level at a time.
  struct Space {
    Rect rect;
    float sx = 1, sy = 1, tx = 0, ty = 0;

    static Space ForRoot(const GameObject& root);
    Space ForChild(const GameObject& child) const;
    Vec2 ToWorld(Vec2 local) const { return {local.x * sx + tx, local.y * sy + ty}; }
    Rect World() const;
  };

  static Space SpaceOf(const GameObject& object);
  static Rect WorldRect(const GameObject& object);
  // The box of a child inside a parent rectangle, moved by its position, before any scaling.
  static Rect PlaceBox(const GameObject& object, const Rect& parentRect);
  // The intersection of the clipping scroll views above the object (not the object's own), or
  // nothing when no ancestor clips.
  static std::optional<Rect> ClipRect(const GameObject& object);

  // The canvases that the UI walks, in draw order: the active scene's roots with a Canvas, then
  // those of the objects kept across loads, which therefore draw over it.
  static std::vector<GameObject*> Roots();

  // Lets the layout groups of every active object place their children, deepest first, so a
  // group sees its children's final sizes.
  static void Update();
  static void Update(GameObject& root);
};

}  // namespace vz
