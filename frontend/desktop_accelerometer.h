#pragma once

#include "platform/input/input.h"

struct SDL_Window;
struct _SDL_Sensor;  // NOLINT(bugprone-reserved-identifier): SDL's own name for SDL_Sensor

namespace vz {

// The accelerometer of the desktop: SDL's accelerometer sensor when the machine has one (a
// convertible, a tablet), otherwise a tilt made up from the arrow keys while they are held, or
// else from the mouse's offset from the window's centre. Readings are in g, the phone's way:
// lying flat face up reads (0, 0, -1), tipping the right edge down makes x positive.
class DesktopAccelerometer : public AccelerometerSource {
 public:
  // The desktop tilt as read this frame.
  struct Tilt {
    bool left = false, right = false, up = false, down = false;
    bool mouseInside = false;
    float mouseX = 0, mouseY = 0;  // from the window centre, -1 at the left or top edge, 1 at the other
  };

  // The tilt of a held arrow key, as the sine of its angle (about 35 degrees).
  static constexpr float kKeyTilt = 0.57f;
  // The tilt with the mouse at the window's edge.
  static constexpr float kMouseTilt = 0.7f;

  explicit DesktopAccelerometer(SDL_Window* window);
  ~DesktopAccelerometer() override;
  DesktopAccelerometer(const DesktopAccelerometer&) = delete;
  DesktopAccelerometer& operator=(const DesktopAccelerometer&) = delete;

  Acceleration Read() override;
  bool HasSensor() const { return sensor_ != nullptr; }

  // Keys win over the mouse; with neither the device lies flat.
  static Acceleration FromTilt(const Tilt& tilt);

 private:
  SDL_Window* window_;
  _SDL_Sensor* sensor_ = nullptr;
};

}  // namespace vz
