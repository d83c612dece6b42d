#pragma once

#include <functional>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class GameObject;

// Builds one level's grid of card buttons when the grid object wakes, before any of the level's
// start logic: numberOfPuzzles copies of the card template under puzzleField, named "0", "1", ...
// and tagged "PuzzleButton". The grid's own layout places them.
class Game2AddButtons : public Behaviour {
 public:
  static constexpr const char* kCardTag = "PuzzleButton";

  // Makes one card button under the given parent: the layout's card template.
  using CardTemplate = std::function<GameObject&(GameObject& parent)>;

  Ref<GameObject> puzzleField;
  CardTemplate btn;
  int numberOfPuzzles = 0;  // 8, 12 or 20

  void Awake() override;
};

}  // namespace vz
