#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class AdmobHandler;

// Makes room for the soundboard's banner: while it is shown, the screen's containers end above it,
// so the random button, the music player and the lists' last rows stay in reach.
class BannerRoom : public Behaviour {
 public:
  Ref<AdmobHandler> ads;
  std::vector<Ref<GameObject>> containers;  // bottom edges on the canvas's bottom

  void LateUpdate() override;

 private:
  bool made_ = false;
};

}  // namespace vz
