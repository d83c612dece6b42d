/*
 * A press opens the gate for movement, and the first one also sets the flag in Main that starts
 * the run. Update moves the character before the camera, so the camera follows this frame's place
 * and not the last one's.
 */
#include "games/evade/joystick.h"

#include <algorithm>

#include "games/evade/main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"

namespace vz {

void Joystick::OnPointerDown() {
  joystickPressed = true;
  Main* game = scriptmanager ? scriptmanager->GetComponent<Main>() : nullptr;
  if (!game || game->isGameStarted) return;
  game->isGameStarted = true;
  if (game->score) game->score->gameObject().SetActive(true);
  camdistance = kPlayDistance;
}

void Joystick::OnPointerUp() { joystickPressed = false; }

void Joystick::Update() {
  const float dt = Time::DeltaTime();
  if (joystickPressed && joystick && character) {
    Vec3 knob = joystick->transform.position;
    Vec3 at = character->WorldPosition();
    // A knob at y = -3 sends the character to z = 3; its own height is kept.
    targetPos = {knob.x, at.y, -knob.y};
    character->SetWorldPosition(Vec3::MoveTowards(at, targetPos, speed * dt));
    character->LookAt(targetPos);
  }
  if (cam && character) {
    Vec3 follow = character->WorldPosition();
    // The camera covers a share of the remaining gap each frame, 2 percent at 0.02 s; the clamp
    // stops a long frame from overshooting.
    cam->SetWorldPosition(
        Vec3::Lerp(cam->WorldPosition(), follow + camdistance, std::clamp(cameraSmoothSpeed * dt, 0.0f, 1.0f)));
    cam->LookAt(follow);
  }
}

}  // namespace vz
