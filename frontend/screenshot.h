#pragma once

#include <string>

namespace vz {

// Draws the current frame offscreen, with the same drawing as the window, on a software
// renderer over a 540 x 960 surface, and writes it as PNG. Needs no display and no video
// initialisation. False with a reason when the picture cannot be made or written.
bool SaveScreenshot(const std::string& path, std::string& error);

}  // namespace vz
