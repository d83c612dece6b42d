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

// The rim of a shape: the shape again in `color`, under it, shifted by (+-distance.x,
// +-distance.y), once each way diagonally. A backend may draw the four copies or the rimmed
// shape at once; either way what lies under the shape does not show through the rim's copies.
struct DrawOutline {
  Color color = Color::Clear();  // what rounds to no alpha draws no outline
  Vec2 distance;                 // reference units
  bool followsAlpha = true;      // its alpha times the shape's, so a faded shape fades its rim too

  // The outline's colour around a shape of this colour.
  Color For(const Color& shape) const {
    Color c = color;
    if (followsAlpha) c.a *= shape.a;
    return c;
  }
};

// A rectangle in `color`, filled with its sprite's picture (tinted by the colour) or plain, with
// its outline under it.
struct DrawQuad {
  Rect rect;
  Color color;
  const Sprite* sprite = nullptr;  // null or empty: a plain rectangle
  bool fitAspect = false;       // the picture keeps its width:height inside `rect`
  float sliceScale = 1;         // a nine-sliced picture's corners: reference units per picture pixel
  float rotation = 0;           // degrees, clockwise on screen, about `pivot`
  Vec2 pivot;
  DrawOutline outline;          // its copies move by the distance in reference units
};

// One run of text in one colour, its top left at `origin`.
struct DrawTextRun {
  std::string text;
  Vec2 origin;
  Color color;
};

// A label: its runs in one font, at `fontSize` reference units scaled by `scale` (the scale of
// the label's object). With an outline, the outline of every run lies under every run, and its
// copies move at least a pixel each way they move, so thin rims stay visible in a small window.
struct DrawText {
  std::vector<DrawTextRun> runs;
  std::string font;  // a font file under the assets folder; empty: the default font
  FontStyle style = FontStyle::Normal;
  int fontSize = 0;
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, clockwise on screen, about `pivot`
  Vec2 pivot;
  DrawOutline outline;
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

using DrawCommand = std::variant<DrawClip, DrawQuad, DrawText, DrawMesh>;

// A frame's primitives in drawing order, back to front.
class DrawList {
 public:
  void Clear();
  // The clip for what is added next; a change adds a DrawClip, the same clip again adds nothing.
  void SetClip(const std::optional<Rect>& area);
  void Add(DrawQuad quad);
  void Add(DrawText text);
  void Add(DrawMesh mesh);

  const std::vector<DrawCommand>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }

  // Equal for two lists that draw the same picture, so a frame like the last need not be drawn.
  std::uint64_t Signature() const;
  // One signature per command, so a backend can tell which commands are as before; worked out
  // once for a list (the window's Signature and the backend share them).
  const std::vector<std::uint64_t>& CommandSignatures() const;
  static std::uint64_t Signature(const DrawCommand& command);

  // What rounds to no alpha at eight bits per channel draws nothing.
  static bool Visible(const Color& color);

 private:
  std::vector<DrawCommand> commands_;
  mutable std::vector<std::uint64_t> signatures_;  // of the first commands, as far as asked
  std::optional<Rect> clip_;
};

}  // namespace vz
