#pragma once

#include "platform/render/draw_list.h"

namespace vz::test {

// A quad of a colour, pictured or plain.
inline DrawQuad Quad(const Rect& rect, Color color, const Sprite* sprite = nullptr) {
  DrawQuad quad;
  quad.rect = rect;
  quad.color = color;
  quad.sprite = sprite;
  return quad;
}

}  // namespace vz::test
