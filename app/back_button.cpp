#include "app/back_button.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"

namespace vz {

// Checked once per frame rather than per fixed step: a frame can hold two fixed steps or none,
// which would run one press twice or drop it.
void BackButton::Update() {
  Engine* engine = Service<Engine>::Get();
  if (!backButton || !engine || !engine->input().GetKeyDown(Key::Escape) || Covered()) return;
  backButton->onClick.Invoke();
}

// A screen kept across loads (a full-screen ad) that lies over the button has the key: the scene's
// button would act out of sight, under it.
bool BackButton::Covered() const {
  const GameObject& button = backButton->gameObject();
  const Rect r = Layout::WorldRect(button);
  const GameObject* top = EventSystem::Raycast({r.x + r.width / 2, r.y + r.height / 2});
  return top && top->scene() != button.scene();
}

}  // namespace vz
