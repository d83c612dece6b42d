#include "frontend/desktop_accelerometer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace vz {

DesktopAccelerometer::DesktopAccelerometer(SDL_Window* window) : window_(window) {
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      sensor_ = SDL_SensorOpen(i);
      if (sensor_) {
        Log::Info(std::string("Accelerometer: ") + (SDL_SensorGetName(sensor_) ? SDL_SensorGetName(sensor_) : "sensor"));
        break;
      }
    }
}

DesktopAccelerometer::~DesktopAccelerometer() {
  if (sensor_) SDL_SensorClose(sensor_);
}

Acceleration DesktopAccelerometer::Read() {
  if (sensor_) {
    float data[3] = {0, 0, 0};
    if (SDL_SensorGetData(sensor_, data, 3) == 0) {
      // SDL reports the reaction to gravity in m/s^2 (flat face up: +9.8 on z); phones' apps read
      // gravity itself in g.
      return {-data[0] / SDL_STANDARD_GRAVITY, -data[1] / SDL_STANDARD_GRAVITY, -data[2] / SDL_STANDARD_GRAVITY};
    }
  }
  Tilt tilt;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (keys) {
    tilt.left = keys[SDL_SCANCODE_LEFT];
    tilt.right = keys[SDL_SCANCODE_RIGHT];
    tilt.up = keys[SDL_SCANCODE_UP];
    tilt.down = keys[SDL_SCANCODE_DOWN];
  }
  if (window_ && SDL_GetMouseFocus() == window_) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
      tilt.mouseInside = true;
      tilt.mouseX = (2.0f * static_cast<float>(x) - static_cast<float>(w)) / static_cast<float>(w);
      tilt.mouseY = (2.0f * static_cast<float>(y) - static_cast<float>(h)) / static_cast<float>(h);
    }
  }
  return FromTilt(tilt);
}

Acceleration DesktopAccelerometer::FromTilt(const Tilt& tilt) {
  float x = 0, y = 0;
  if (tilt.left || tilt.right || tilt.up || tilt.down) {
    x = (tilt.right ? kKeyTilt : 0) - (tilt.left ? kKeyTilt : 0);
    // Up tips the top edge away, as a player leans a phone forward.
    y = (tilt.up ? kKeyTilt : 0) - (tilt.down ? kKeyTilt : 0);
  } else if (tilt.mouseInside) {
    x = std::clamp(tilt.mouseX, -1.0f, 1.0f) * kMouseTilt;
    y = -std::clamp(tilt.mouseY, -1.0f, 1.0f) * kMouseTilt;
  }
  // Gravity keeps its length of 1 g however the device is tipped.
  float z = -std::sqrt(std::max(0.0f, 1 - x * x - y * y));
  return {x, y, z};
}

}  // namespace vz
