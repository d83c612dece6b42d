#include "app/back_button.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace vz {

// Checked once per frame rather than per fixed step: a frame can hold two fixed steps or none,
// which would run one press twice or drop it.
void BackButton::Update() {
  Engine* engine = Service<Engine>::Get();
  if (backButton && engine && engine->input().GetKeyDown(Key::Escape)) backButton->onClick.Invoke();
}

}  // namespace vz
