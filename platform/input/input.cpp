/*
 * Double-buffers user input: the Queue calls collect events, and BeginFrame turns them into state
 * that holds for the whole frame unless it is consumed.
 */
#include "platform/input/input.h"

namespace vz {

void Input::QueueKey(Key key, bool down) { queuedKeys_.push_back({key, down}); }
void Input::QueuePointer(PointerEvent event) { queuedPointers_.push_back(event); }
void Input::QueueScroll(ScrollEvent event) { queuedScrolls_.push_back(event); }
void Input::QueueText(std::string_view text) { queuedText_ += text; }

void Input::BeginFrame() {
  for (bool& d : downThisFrame_) d = false;
  for (const auto& change : queuedKeys_) {
    int i = static_cast<int>(change.key);
    // A repeated down of a held key is no new press; a press and release between two frames still
    // counts as one.
    if (change.down && !held_[i]) downThisFrame_[i] = true;
    held_[i] = change.down;
  }
  queuedKeys_.clear();
  framePointers_.swap(queuedPointers_);
  queuedPointers_.clear();
  frameScrolls_.swap(queuedScrolls_);
  queuedScrolls_.clear();
  frameText_.swap(queuedText_);
  queuedText_.clear();
}

bool Input::GetKeyDown(Key key) const { return downThisFrame_[static_cast<int>(key)]; }
bool Input::GetKey(Key key) const { return held_[static_cast<int>(key)]; }
void Input::Consume(Key key) { downThisFrame_[static_cast<int>(key)] = false; }

// Without a source the device reads as at rest, face up.
Acceleration Input::ReadAcceleration() const { return accelerometer_ ? accelerometer_->Read() : Acceleration{}; }

}  // namespace vz
