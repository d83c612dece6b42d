#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The keys the app reads. W, A, S and D steer like the arrows on a desktop; the digits are the
// keys of the row above the letters, wherever the layout puts its digits; F is there for Ctrl+F.
// Control and Shift are held, either side.
enum class Key {
  Escape, Left, Right, Up, Down, Space, Enter, W, A, S, D, Tab, Backspace, F1, F,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Control, Shift,
  Other
};

enum class PointerPhase { Down, Move, Up };

// A finger (or the mouse acting as one), in reference units of the 1080 x 1920 layout.
struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  float x = 0, y = 0;
  int pointerId = 0;
};

// A wheel or drag scroll at a place on screen, in reference units (positive dy scrolls content up).
struct ScrollEvent {
  float x = 0, y = 0;
  float dy = 0;
};

struct Acceleration {
  float x = 0, y = 0, z = -1;  // at rest, face up: gravity along -z
};

class AccelerometerSource {
 public:
  virtual ~AccelerometerSource() = default;
  virtual Acceleration Read() = 0;
};

// What the user did, gathered between frames and handed to the frame that follows.
// The frontend or the automation runner queues; components read the engine's input during the frame.
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  void QueueKey(Key key, bool down);
  void QueuePointer(PointerEvent event);
  void QueueScroll(ScrollEvent event);
  // Text the user typed (UTF-8), as the keyboard's layout and input method made it.
  void QueueText(std::string_view text);

  // Moves what was queued into this frame's state; called once at the start of a frame.
  void BeginFrame();

  bool GetKeyDown(Key key) const;  // went down during this frame
  bool GetKey(Key key) const;      // held now
  // This frame's press of `key` has been acted on: later readers in the frame no longer see it
  // (a search field that Escape empties, so that the same Escape does not also go back).
  void Consume(Key key);
  const std::string& Text() const { return frameText_; }  // typed during this frame
  void ConsumeText() { frameText_.clear(); }
  const std::vector<PointerEvent>& PointerEvents() const { return framePointers_; }
  const std::vector<ScrollEvent>& ScrollEvents() const { return frameScrolls_; }

  void SetAccelerometer(AccelerometerSource* source) { accelerometer_ = source; }
  Acceleration ReadAcceleration() const;

 private:
  struct KeyChange {
    Key key;
    bool down;
  };
  static constexpr int kKeyCount = static_cast<int>(Key::Other) + 1;
  std::vector<KeyChange> queuedKeys_;
  std::vector<PointerEvent> queuedPointers_, framePointers_;
  std::vector<ScrollEvent> queuedScrolls_, frameScrolls_;
  std::string queuedText_, frameText_;
  bool held_[kKeyCount] = {};
  bool downThisFrame_[kKeyCount] = {};
  AccelerometerSource* accelerometer_ = nullptr;
};

}  // namespace vz
