#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/rect.h"
#include "platform/render/font_style.h"

namespace vz {

struct Sprite;

// The primitives of a frame, in reference units of the 1080 x 1920 canvas. They are plain
// geometry: whoever fills the list (the world pass, the UI pass) has worked out everything, and a
// backend only draws. The sprites they name belong to the scene, so a list is drawn right after it
// is built.

// Where the primitives that follow may draw; none: the whole canvas.
struct DrawClip {
  std::optional<Rect> area;
};

// A rectangle in `color`, filled with its sprite's picture (tinted by the colour) or plain.
struct DrawQuad {
  Rect rect;
  Vec2 offset;                  // moved by this after fitting: the shifted copies of an outline
  Color color;
  const Sprite* sprite = nullptr;  // null or empty: a plain rectangle
  bool fitAspect = false;       // the picture keeps its width:height inside `rect`
  float sliceScale = 1;         // a nine-sliced picture's corners: reference units per picture pixel
  float rotation = 0;           // degrees, clockwise on screen, about `pivot`
  Vec2 pivot;
};

// One run of text in one colour, its top left at `origin`, at `fontSize` reference units scaled by
// `scale` (the scale of the label's object).
struct DrawTextRun {
  std::string text;
  std::string font;  // a font file under the assets folder; empty: the default font
  FontStyle style = FontStyle::Normal;
  int fontSize = 0;
  Vec2 origin;
  Vec2 scale{1, 1};
  Color color;
  // Moved by this many reference units, and at least a pixel each way it moves: the shifted
  // copies of an outline, which stay visible however small the window.
  Vec2 outlineShift;
  float rotation = 0;  // degrees, clockwise on screen, about `pivot`
  Vec2 pivot;
};

// A corner of a triangle of the world: where it lands on the canvas and how far from the camera.
struct MeshVertex {
  Vec2 position;
  float depth = 0;  // the farther triangles are drawn first
  Color color;
  Vec2 uv;          // 0 to 1 across the texture
};

// Triangles, three vertices each, plain or textured.
struct DrawMesh {
  std::vector<MeshVertex> vertices;
  const Sprite* texture = nullptr;
};

using DrawCommand = std::variant<DrawClip, DrawQuad, DrawTextRun, DrawMesh>;

// A frame's primitives in drawing order, back to front.
class DrawList {
 public:
  void Clear();
  // The clip for what is added next; a change adds a DrawClip, the same clip again adds nothing.
  void SetClip(const std::optional<Rect>& area);
  void Add(DrawQuad quad);
  void Add(DrawTextRun run);
  void Add(DrawMesh mesh);

  const std::vector<DrawCommand>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }

  // Equal for two lists that draw the same picture, so a frame like the last need not be drawn.
  std::uint64_t Signature() const;

  // What rounds to no alpha at eight bits per channel draws nothing.
  static bool Visible(const Color& color);

 private:
  std::vector<DrawCommand> commands_;
  std::optional<Rect> clip_;
};

}  // namespace vz
