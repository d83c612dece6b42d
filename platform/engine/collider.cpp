/*
 * Enters each collider among the engine's trigger contacts as it awakens, if an engine is
 * installed.
 */
#include "platform/engine/collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/trigger_contacts.h"

namespace vz {

void Collider::Awake() {
  if (Engine* engine = Service<Engine>::Get()) engine->contacts().Add(*this);
}

}  // namespace vz
