#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

// One connection to the desktop's sound server (PulseAudio, or PipeWire through its PulseAudio
// service), asked one thing at a time: each call waits for the server's answer, at most a couple
// of seconds, so a server that hangs cannot hold the caller for longer.
class PulseConnection {
 public:
  struct Module {
    std::uint32_t index = 0;
    std::string name;
    std::string argument;
  };
  struct Source {
    std::uint32_t index = 0;
    std::string name;
    std::string description;
    std::uint32_t ownerModule = 0;  // kNoIndex when no module made it (a real device)
    bool monitor = false;           // the listening side of an output
    bool mute = false;
  };
  struct SinkInput {
    std::uint32_t index = 0;
    std::uint32_t ownerModule = 0;
    float volume = 0;  // linear, the loudest channel's
    int channels = 0;
  };
  static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

  // Connects to `server` ("unix:/path/native"), or, when empty, where the desktop's client
  // settings point (PULSE_SERVER, the session's server). Null, with `error` set, when there is no
  // server to talk to; the server is never started for us.
  static std::unique_ptr<PulseConnection> Open(const std::string& server, const std::string& clientName,
                                               std::string& error);
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  bool LoadModule(const std::string& name, const std::string& argument, std::uint32_t& index, std::string& error);
  bool UnloadModule(std::uint32_t index, std::string& error);
  bool ListModules(std::vector<Module>& modules, std::string& error);
  bool ListSources(std::vector<Source>& sources, std::string& error);
  bool ListSinkInputs(std::vector<SinkInput>& inputs, std::string& error);
  bool SetSinkInputVolume(const SinkInput& input, float linear, std::string& error);
  bool SetSourceMute(const std::string& name, bool mute, std::string& error);

 private:
  struct State;
  explicit PulseConnection(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vz
