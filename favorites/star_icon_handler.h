#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/singleton.h"

namespace vz {

class FavouriteHandler;

// The star on a sound button whose sound is a favourite. Each fixed step it looks at the
// favourites' slot keys; it takes and walks them only when they have changed since it last did
// (the favourites' version), and takes them shared rather than copied, since some 340 buttons ask
// 50 times a second.
class StarIconHandler : public Singleton<StarIconHandler> {
 public:
  Ref<GameObject> favoriteManager;  // carries the FavouriteHandler
  Ref<GameObject> star;
  std::string name;  // this button's sound key
  // The slot keys it last took; 29 empty texts until then, the same ones for every handler (a
  // copy each was a kilobyte a sound button, and the buttons of hidden lists never take another).
  std::shared_ptr<const std::array<std::string, 29>> arrayOfNames = NoSlotKeys();

  void FixedUpdate() override;

  static std::shared_ptr<const std::array<std::string, 29>> NoSlotKeys();

 private:
  Ref<FavouriteHandler> favorites_;
  std::uint64_t seenVersion_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace vz
