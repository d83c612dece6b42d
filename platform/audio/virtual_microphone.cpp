/*
 * Builds a microphone out of sound server modules: a null sink, a source remapped from its monitor
 * and, on request, a loopback that feeds a real input into the sink. The three module indices are
 * the state, and kNoIndex means not loaded; on() looks at the sink's alone. Modules are loaded
 * from the sink outwards and unloaded in the reverse order. Each argument carries a marker with
 * this process's id, which lets RemoveLeftBehind recognise modules whose owner has ended.
 */
#include "platform/audio/virtual_microphone.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/engine/log.h"

namespace vz {
namespace {

// "VoskoZarn Soundboard" -> "voskozarn_soundboard": a name the server takes unquoted.
std::string Slug(const std::string& name) {
  // Each run of other characters becomes one underscore, with none at either end: " My  App!"
  // gives "my_app". A name without ASCII letters or digits gives "app".
  std::string slug;
  for (char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      slug += c;
    else if (c >= 'A' && c <= 'Z')
      slug += static_cast<char>(c - 'A' + 'a');
    else if (!slug.empty() && slug.back() != '_')
      slug += '_';
  }
  while (!slug.empty() && slug.back() == '_') slug.pop_back();
  return slug.empty() ? "app" : slug;
}

// A description goes inside two levels of quotes in a module's argument: keep out what would end
// them.
std::string Quotable(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\'' && c != '"' && c != '\\') out += c;
  return out;
}

// A server name the app passes on (an input the user chose) must be one word of plain characters,
// so that it cannot add arguments of its own to a module.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\'' || c == '"' || c == '\\' || c == '=') return false;
  return true;
}

// The slug holds no spaces or quotes, so the marker can stand unquoted in a property list: "My
// App" gives "my_app.owner=", and the constructor appends the process id.
std::string MarkerKey(const std::string& appName) { return Slug(appName) + ".owner="; }

// The owning process named in a module's argument, or 0 when it carries no marker of the app.
pid_t OwnerOf(const std::string& argument, const std::string& markerKey) {
  const auto at = argument.find(markerKey);
  if (at == std::string::npos) return 0;
  // strtol stops at the first character that is no digit, so the quote that closes the property
  // list ends the number; a marker without digits yields 0, like no marker.
  return static_cast<pid_t>(std::strtol(argument.c_str() + at + markerKey.size(), nullptr, 10));
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means that it exists
// but may not be signalled, so it counts as alive.
bool ProcessIsAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

// Only composes names; the server is not contacted until Connect. Members are initialised in the
// order the class declares them, so appName_ must stay declared before the names built from it.
VirtualMicrophone::VirtualMicrophone(std::string appName, std::string server)
    : appName_(std::move(appName)),
      server_(std::move(server)),
      sinkName_(Slug(appName_) + "_sounds"),
      sinkDescription_(Quotable(appName_) + " (into its microphone)"),
      sourceName_(Slug(appName_)),
      marker_(MarkerKey(appName_) + std::to_string(::getpid())) {}

VirtualMicrophone::~VirtualMicrophone() { TurnOff(); }

// Opens the connection on first need and keeps it until TurnOff, so Inputs can list sources before
// TurnOn has run.
bool VirtualMicrophone::Connect(std::string& error) {
  if (!connection_) connection_ = PulseConnection::Open(server_, appName_, error);
  return connection_ != nullptr;
}

bool VirtualMicrophone::TurnOn(std::string& error) {
  if (on()) return true;
  if (!Connect(error)) return false;
  // Double quotes enclose the whole property list and single quotes the description, which may
  // contain spaces. Quotable has removed both kinds from the name, so it cannot end either level
  // early.
  const std::string sinkArgument = "sink_name=" + sinkName_ + " sink_properties=\"device.description='" +
                                   sinkDescription_ + "' " + marker_ + "\"";
  const std::string sourceArgument = "master=" + sinkName_ + ".monitor source_name=" + sourceName_ +
                                     " source_properties=\"device.description='" + Quotable(appName_) + "' " +
                                     marker_ + "\"";
  // The sink has to exist first, because the source names its monitor as master. On failure the
  // index is put back to kNoIndex, or on() could report a microphone that is not there.
  if (!connection_->LoadModule("module-null-sink", sinkArgument, sinkModule_, error)) {
    sinkModule_ = PulseConnection::kNoIndex;
    return false;
  }
  if (!connection_->LoadModule("module-remap-source", sourceArgument, sourceModule_, error)) {
    sourceModule_ = PulseConnection::kNoIndex;
    // Takes the sink away again, which also makes on() false, so a later TurnOn starts from the
    // beginning.
    Unload(sinkModule_);
    return false;
  }
  Log::Info("Virtual microphone on: the input \"" + appName_ + "\" (" + sourceName_ + ")");
  return true;
}

// Forgets the index even when the server refuses, so the same module is not unloaded twice. The
// failure is only logged, which lets TurnOff go on with the remaining modules.
void VirtualMicrophone::Unload(std::uint32_t& module) {
  if (module == PulseConnection::kNoIndex) return;
  std::string error;
  if (connection_ && !connection_->UnloadModule(module, error))
    Log::Error("Virtual microphone: " + error + " (module " + std::to_string(module) + ")");
  module = PulseConnection::kNoIndex;
}

void VirtualMicrophone::TurnOff() {
  if (!on()) return;
  // The listeners before what they listen to.
  Unload(loopbackModule_);
  Unload(sourceModule_);
  Unload(sinkModule_);
  mixedInput_.clear();
  // Dropped last, since the unloads above go through it.
  connection_.reset();
  Log::Info("Virtual microphone off");
}

// Leaves out monitors and this app's own source, which would feed the microphone back into itself.
// On failure the list is empty and `error` tells it from a server without inputs.
std::vector<VirtualMicrophone::Input> VirtualMicrophone::Inputs(std::string& error) {
  std::vector<Input> inputs;
  std::vector<PulseConnection::Source> sources;
  if (!Connect(error) || !connection_->ListSources(sources, error)) return inputs;
  for (const auto& source : sources)
    if (!source.monitor && source.name != sourceName_) inputs.push_back({source.name, source.description});
  return inputs;
}

bool VirtualMicrophone::MixInput(const std::string& input, float volume, std::string& error) {
  if (!on()) {
    error = "the virtual microphone is off";
    return false;
  }
  // The old loop goes before the new name is checked, so a rejected name or a failed load leaves
  // no input mixed in.
  Unload(loopbackModule_);
  mixedInput_.clear();
  if (input.empty()) return true;
  if (!PlainName(input)) {
    error = "not an input's name: " + input;
    return false;
  }
  const std::string argument = "source=" + input + " sink=" + sinkName_ +
                               " latency_msec=40 source_dont_move=true sink_dont_move=true"
                               " sink_input_properties=\"media.name='" +
                               Quotable(appName_) + " microphone' " + marker_ +
                               "\" source_output_properties=\"" + marker_ + "\"";
  // Chosen means heard: an input left muted would make the user think the mixing is broken.
  if (!connection_->SetSourceMute(input, false, error)) return false;
  if (!connection_->LoadModule("module-loopback", argument, loopbackModule_, error)) {
    loopbackModule_ = PulseConnection::kNoIndex;
    return false;
  }
  // Set only once the loop is loaded. The volume comes last because the stream it applies to
  // belongs to that module.
  mixedInput_ = input;
  return SetInputVolume(volume, error);
}

// Without a loop this succeeds and the volume is not remembered; MixInput takes its own.
bool VirtualMicrophone::SetInputVolume(float volume, std::string& error) {
  if (loopbackModule_ == PulseConnection::kNoIndex) return true;
  std::vector<PulseConnection::SinkInput> streams;
  // The volume belongs to the loop's playback stream, not to the module, so the stream is found by
  // the module that owns it.
  if (!connection_->ListSinkInputs(streams, error)) return false;
  for (const auto& stream : streams)
    if (stream.ownerModule == loopbackModule_) return connection_->SetSinkInputVolume(stream, volume, error);
  error = "the microphone's loop has no stream";
  return false;
}

// Uses a connection of its own and needs no instance. A module that will not unload is logged and
// left out of the count, and the rest are still tried.
int VirtualMicrophone::RemoveLeftBehind(const std::string& appName, const std::string& server, std::string& error) {
  auto connection = PulseConnection::Open(server, appName, error);
  std::vector<PulseConnection::Module> modules;
  if (!connection || !connection->ListModules(modules, error)) return -1;
  const std::string markerKey = MarkerKey(appName);
  // The listeners first, as TurnOff does: a source whose output went first would move elsewhere.
  const char* order[] = {"module-loopback", "module-remap-source", "module-null-sink"};
  int removed = 0;
  for (const char* name : order)
    for (const auto& module : modules) {
      const pid_t owner = OwnerOf(module.argument, markerKey);
      // The owner test must come before ProcessIsAlive: kill treats 0 and negative ids as process
      // groups, not as one process.
      if (module.name != name || owner <= 0 || ProcessIsAlive(owner)) continue;
      std::string unloadError;
      if (connection->UnloadModule(module.index, unloadError)) {
        ++removed;
      } else {
        Log::Error("Virtual microphone: " + unloadError + " (left behind: module " + std::to_string(module.index) + ")");
      }
    }
  if (removed > 0) Log::Info("Virtual microphone: removed " + std::to_string(removed) + " modules left behind");
  return removed;
}

}  // namespace vz
