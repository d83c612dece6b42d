#pragma once

namespace vz {

// Registers every scene of the app in its build order with the running engine.
// Index 0, the start screen, opens first.
void RegisterBuildList();

// Names of the scenes that have no fixed name elsewhere.
inline constexpr const char* kStartSceneName = "Start Screen";
inline constexpr const char* kQuizSceneName = "Quiz";

}  // namespace vz
