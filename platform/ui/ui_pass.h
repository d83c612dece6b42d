#pragma once

#include <memory>

namespace vz {

class DrawList;

// Turns the UI into primitives, back to front: for every active object of the canvases
// (Layout::Roots) in depth-first order, its enabled Image, then its enabled Text, then its
// children. An image is a quad and a label one text of its runs, placed by its lines and
// alignment, each with the object's Outline as its outline. Each primitive is clipped by the
// scroll views above it; what lies wholly outside them is left out, and so is what rounds to no
// alpha. Wrapped lines are kept between frames while their label stays the same.
class UiPass {
 public:
  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Appends this frame's UI to the list.
  void Build(DrawList& list);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
