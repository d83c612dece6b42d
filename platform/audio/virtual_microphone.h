#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/pulse_connection.h"

namespace vz {

// A microphone that calls and streams can choose, fed by what the app plays: on the desktop's
// sound server (PulseAudio, or PipeWire's PulseAudio service) an output that plays into nothing
// (a null sink) and, listening to it, an input named after the app (a remapped source). The
// user's real microphone can be looped into the same output, so one can talk over the sounds.
//
// Every module carries the owning process's id in its properties: modules of a process that is
// gone (the app crashed) are found and removed by RemoveLeftBehind at the next start.
class VirtualMicrophone {
 public:
  struct Input {
    std::string name;         // the server's name, what MixInput takes
    std::string description;  // what the user reads
  };

  // `appName` names everything ("VoskoZarn Soundboard": the input "voskozarn_soundboard",
  // described by the name itself); `server` as PulseConnection::Open takes it.
  explicit VirtualMicrophone(std::string appName, std::string server = {});
  ~VirtualMicrophone();  // turns it off
  VirtualMicrophone(const VirtualMicrophone&) = delete;
  VirtualMicrophone& operator=(const VirtualMicrophone&) = delete;

  // Creates the output and the input; true when they are there (at once when already on). On
  // failure nothing of them is left on the server.
  bool TurnOn(std::string& error);
  // Removes what TurnOn and MixInput created; does nothing when off.
  void TurnOff();
  bool on() const { return sinkModule_ != PulseConnection::kNoIndex; }

  // The output to play into (for a device list: its description) and the input calls record.
  const std::string& sinkName() const { return sinkName_; }
  const std::string& sinkDescription() const { return sinkDescription_; }
  const std::string& sourceName() const { return sourceName_; }

  // The server's real inputs (no monitors of outputs, nothing of ours), while on.
  std::vector<Input> Inputs(std::string& error);
  // Loops `input` (one of Inputs(), unmuted here) into the microphone at `volume` (linear, 0..1
  // and above), replacing the one looped before; an empty name stops looping.
  bool MixInput(const std::string& input, float volume, std::string& error);
  bool SetInputVolume(float volume, std::string& error);
  const std::string& mixedInput() const { return mixedInput_; }

  // Removes the modules of this app whose process has ended; how many, or -1 with `error` set
  // when the server cannot be reached.
  static int RemoveLeftBehind(const std::string& appName, const std::string& server, std::string& error);

 private:
  bool Connect(std::string& error);
  void Unload(std::uint32_t& module);

  std::string appName_;
  std::string server_;
  std::string sinkName_;
  std::string sinkDescription_;
  std::string sourceName_;
  std::string marker_;  // the property that names this process as the owner
  std::unique_ptr<PulseConnection> connection_;
  std::uint32_t sinkModule_ = PulseConnection::kNoIndex;
  std::uint32_t sourceModule_ = PulseConnection::kNoIndex;
  std::uint32_t loopbackModule_ = PulseConnection::kNoIndex;
  std::string mixedInput_;
};

}  // namespace vz
