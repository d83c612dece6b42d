#pragma once

#include <cstdint>
#include <limits>

#include "platform/engine/behaviour.h"

namespace vz {

class FavouriteHandler;
class GameObject;

// The favourites screen's hint on how to fill it, shown only while it has no favourite.
class FavoritesHint : public Behaviour {
 public:
  Ref<FavouriteHandler> favorites;
  Ref<GameObject> hint;

  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void Refresh();
  std::uint64_t seenVersion_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace vz
