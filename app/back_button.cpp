#include "app/back_button.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace vz {

// Checked once per frame rather than per fixed step: a frame can hold two fixed steps or none,
// which would run one press twice or drop it.
void BackButton::Update() {
  if (backButton && Input::Current().GetKeyDown(Key::Escape)) backButton->onClick.Invoke();
}

}  // namespace vz
