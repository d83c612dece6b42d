#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"

namespace vz {

// A single-instance component base: Instance() finds the first live object of type T in the
// loaded scenes and caches it until that object is destroyed. It neither prevents further
// instances nor keeps its object across scene changes.
template <class T>
class Singleton : public Behaviour {
 public:
  static inline Ref<T> instance;

  static T* Instance() {
    if (!instance) instance = Ref<T>(FindObjectOfType<T>());
    return instance.get();
  }
};

}  // namespace vz
