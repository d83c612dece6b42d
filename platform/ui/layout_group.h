#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/rect.h"

namespace vz {

class UiSystem;

// Base of the groups that place their object's active children. Layout::Update runs every group
// of the tree, children first, at the start of the UI's input and after the animators.
class LayoutGroup : public Behaviour {
 public:
  ~LayoutGroup() override;
  void OnActiveInHierarchyChanged(bool active) override;

  struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  enum class Alignment { Left, Center, Right };

  Padding padding;
  // Sets this object's own height to what its children need, e.g. the content of a scroll view.
  bool fitHeight = false;

  // Places the children and, with fitHeight, resizes this object.
  void Apply();
  // The height the children needed at the last Apply.
  float PreferredHeight() const { return preferredHeight_; }

  // The height a child asks for inside a group of the given width: a group's preferred height, a
  // text's wrapped height, or else its current height.
  static float PreferredHeightOf(GameObject& child, float width);

 protected:
  // Places the children inside the object's own rectangle; returns the height they need.
  virtual float Place(const Rect& area) = 0;

 private:
  float preferredHeight_ = 0;
  Ref<UiSystem> ui_;  // the one it is live in, if any
};

}  // namespace vz
