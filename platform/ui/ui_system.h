#pragma once

namespace vz {

class Engine;
class EventSystem;

// The UI's share of the frame. Install once per engine, before the first frame:
//   Input phase:   layout groups place their children, then the event system routes the frame's
//                  pointer and wheel events;
//   Animate phase: animators step, button tints fade, layout groups run again, so what is drawn
//                  after the frame is current.
class UiSystem {
 public:
  // The event system lives as long as the engine.
  static EventSystem& Install(Engine& engine);
};

}  // namespace vz
