/*
 * Hooks the client's pump into the engine's frame, asking for deterministic() anew on each call.
 */
#include "platform/net/web_frame_pump.h"

#include "platform/engine/engine.h"
#include "platform/net/web_client.h"

namespace vz {

void PumpWebClientEachFrame(Engine& engine, WebClient& client) {
  engine.AddPhaseHook(FramePhase::EndOfFrame,
                      [&engine, pump = client.WeakPump()] { pump(engine.deterministic()); });
}

}  // namespace vz
