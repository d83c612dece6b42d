#pragma once

namespace vz {

class Engine;
class WebClient;

// The net layer's one tie to the engine: the client's answers are published at the end of every
// frame, and a deterministic engine first waits for all of them, so a request sent during a frame
// is answered by the next one however fast the machine. The hook holds the client weakly.
void PumpWebClientEachFrame(Engine& engine, WebClient& client);

}  // namespace vz
