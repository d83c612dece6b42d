#pragma once

#include <string>

#include "platform/engine/behaviour.h"

namespace vz {

// The scene's way to the toast service: other components name it and pass their message.
class ShowToast : public Behaviour {
 public:
  void showToast(const std::string& message);
  void showLongToast(const std::string& message);
};

}  // namespace vz
