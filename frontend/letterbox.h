#pragma once

namespace vz {

// The portrait layout of 1080 x 1920 reference units fitted into a window of any size,
// centred with bars on the sides that do not fit.
struct Letterbox {
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  float scale = 1;  // window pixels per reference unit
  float offsetX = 0, offsetY = 0;

  static Letterbox Fit(int windowWidth, int windowHeight) {
    Letterbox box;
    float sx = windowWidth / kReferenceWidth, sy = windowHeight / kReferenceHeight;
    box.scale = sx < sy ? sx : sy;
    if (box.scale <= 0) box.scale = 1;
    box.offsetX = (windowWidth - kReferenceWidth * box.scale) / 2;
    box.offsetY = (windowHeight - kReferenceHeight * box.scale) / 2;
    return box;
  }
  float ToReferenceX(float windowX) const { return (windowX - offsetX) / scale; }
  float ToReferenceY(float windowY) const { return (windowY - offsetY) / scale; }
};

}  // namespace vz
