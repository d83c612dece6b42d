/*
 * The step is not scaled by frame time, so the spin's pace follows the frame rate.
 */
#include "games/evade/coins.h"

#include "platform/engine/transform.h"

namespace vz {

void Coins::Update() { transform().Rotate({0, 2, 0}); }

}  // namespace vz
