#pragma once

namespace vz {

// NEXT: no game is running (before the start and after the end).
enum class GameStatus { PLAYING = 0, NEXT = 1 };

}  // namespace vz
