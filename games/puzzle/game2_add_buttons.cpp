/*
 * Names each card copy by its loop index, which the puzzle controller later parses as its
 * position.
 */
#include "games/puzzle/game2_add_buttons.h"

#include <string>

#include "platform/engine/game_object.h"

namespace vz {

void Game2AddButtons::Awake() {
  if (!puzzleField || !btn) return;
  for (int i = 0; i < numberOfPuzzles; ++i) {
    GameObject& card = btn(*puzzleField);
    card.name = std::to_string(i);
    card.tag = kCardTag;
  }
}

}  // namespace vz
