/*
 * Gives UI tests an engine with the UI system installed, a canvas to build on and short calls for
 * pointer input and time. A test calls Load() with a function that fills the canvas, queues
 * pointer events, and then runs Frame() to let the engine act on them.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/rect.h"
#include "platform/render/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz::test {

// An engine with the UI installed and a scene whose single root is the canvas.
class UiFixture {
 public:
  // Relies on the order of the members below: the engine must exist before the UI is installed in
  // it, and events refers into the installed system. Destruction runs the other way, so the UI
  // goes before its engine.
  UiFixture() : ui(t.engine()), events(ui->events) {}

  GameObject& Load(std::function<void(GameObject& canvas)> build) {
    t.Load([build](Scene& scene) {
      GameObject& canvas = scene.CreateObject("canvas");
      canvas.AddComponent<Canvas>();
      build(canvas);
    });
    return *SceneManager::GetActiveScene()->roots().front();
  }

  void Down(float x, float y, int id = 0) { t.engine().input().QueuePointer({PointerPhase::Down, x, y, id}); }
  void Move(float x, float y, int id = 0) { t.engine().input().QueuePointer({PointerPhase::Move, x, y, id}); }
  void Up(float x, float y, int id = 0) { t.engine().input().QueuePointer({PointerPhase::Up, x, y, id}); }
  // Press and release are both queued before the one frame that handles them.
  void Tap(float x, float y) {
    Down(x, y);
    Up(x, y);
    Frame();
  }
  void Frame(double seconds = 1.0 / 60) { t.Frame(seconds); }

  TestEngine t;
  Installed<UiSystem> ui;
  EventSystem& events;
};

inline void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

// A child with a fixed rectangle and, unless told otherwise, a tap-taking image.
inline GameObject& Box(GameObject& parent, const char* name, float left, float top, float width, float height,
                       bool withImage = true) {
  // left and top count from the parent's corner, not the canvas's.
  GameObject& o = parent.AddChild(name);
  o.layout = LayoutBox::Rect(left, top, width, height);
  if (withImage) o.AddComponent<Image>();
  return o;
}

}  // namespace vz::test
