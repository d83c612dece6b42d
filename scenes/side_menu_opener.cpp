#include "scenes/side_menu_opener.h"

#include "platform/engine/engine.h"
#include "platform/ui/side_menu.h"

namespace vz {

void SideMenuOpener::Start() {
  if (!sideMenu) return;
  // Out of sight once it has slid away, so that neither the UI nor the drawing walks it.
  sideMenu->onStateChanged.AddListener([self = Ref<SideMenuOpener>(this)] {
    if (self && self->sideMenu && !self->sideMenu->IsOpen()) self->sideMenu->gameObject().SetActive(false);
  });
}

void SideMenuOpener::Open() {
  if (!sideMenu) return;
  if (shade) shade->SetActive(true);
  sideMenu->Open();
}

void SideMenuOpener::Close() {
  if (shade) shade->SetActive(false);
  if (sideMenu) sideMenu->Close();
}

void SideMenuOpener::Update() {
  bool onMainMenu = true;
  for (const Ref<GameObject>& panel : panels) onMainMenu = onMainMenu && !(panel && panel->activeSelf());
  if (menuButton && menuButton->activeSelf() != onMainMenu) menuButton->SetActive(onMainMenu);

  Engine* engine = Service<Engine>::Get();
  if (sideMenu && sideMenu->IsOpen() && engine && engine->input().GetKeyDown(Key::Escape)) Close();
}

}  // namespace vz
