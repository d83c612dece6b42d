#include "platform/audio/virtual_microphone.h"

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"
#include "tests/platform/audio/private_sound_server.h"

// What SDL's PulseAudio backend (Debian's SDL 2.26), libpulse's simple API (the test's own
// recorder) and libpulse's timing queries of their streams ask the server for is left allocated
// by them when they end. The sanitizer build's leak
// checker is told so, with whole stacks to tell them by; leaks of ours show as before (the mixer's
// callback, the one code of ours that SDL calls, allocates nothing).
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\nleak:pa_simple_drain\nleak:pa_stream_update_timing_info\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace vz {
namespace {

constexpr const char* kApp = "VoskoZarn Soundboard";
constexpr int kRate = 48000;

// The server tests need the pulseaudio binary (tools/install-deps.sh installs it).
#define REQUIRE_SOUND_SERVER(server)                                                                     \
  if (test::PrivateSoundServer::Binary().empty())                                                       \
    GTEST_SKIP() << "pulseaudio is not installed (tools/install-deps.sh installs it): no sound server";   \
  ASSERT_TRUE((server).started()) << (server).log()

std::vector<PulseConnection::Module> ModulesOf(const std::string& address) {
  std::string error;
  auto connection = PulseConnection::Open(address, "test", error);
  EXPECT_NE(connection, nullptr) << error;
  std::vector<PulseConnection::Module> modules;
  if (connection) {
    EXPECT_TRUE(connection->ListModules(modules, error)) << error;
  }
  return modules;
}

// The modules that carry the app's owner mark.
std::vector<std::string> MarkedModules(const std::string& address) {
  std::vector<std::string> names;
  for (const auto& module : ModulesOf(address))
    if (module.argument.find("voskozarn_soundboard.owner=") != std::string::npos) names.push_back(module.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<pa_simple, void (*)(pa_simple*)> OpenStream(const std::string& address, pa_stream_direction_t direction,
                                                           const std::string& device) {
  const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, kRate, 1};
  constexpr auto kAny = static_cast<std::uint32_t>(-1);
  constexpr std::uint32_t kBytesPerSecond = kRate * sizeof(float);
  // Small fragments, so that a read returns what was recorded so far.
  const pa_buffer_attr attr{kAny, kAny, kAny, kAny, kBytesPerSecond / 50};
  int error = 0;
  pa_simple* stream = pa_simple_new(address.c_str(), "test", direction, device.c_str(), "test", &format, nullptr,
                                    direction == PA_STREAM_RECORD ? &attr : nullptr, &error);
  EXPECT_NE(stream, nullptr) << pa_strerror(error);
  return {stream, [](pa_simple* s) {
            if (s) pa_simple_free(s);
          }};
}

// What a tenth of a second of a recording holds: its loudest sample and its pitch by zero crossings.
struct Window {
  float peak = 0;
  double hertz = 0;
};

// Records a tenth of a second at a time, for at most `seconds` of sound, until a window holds a
// tone at `hertz` (within 5 %); that window, or the last one read. A stream settles in a few
// windows, so the first ones may hold silence or a tone cut by it.
Window RecordUntilTone(pa_simple* recording, double hertz, double seconds) {
  std::vector<float> samples(kRate / 10);
  Window window;
  for (int read = 0; read < seconds * 10; ++read) {
    int error = 0;
    if (pa_simple_read(recording, samples.data(), samples.size() * sizeof(float), &error) < 0) {
      ADD_FAILURE() << pa_strerror(error);
      break;
    }
    window.peak = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      window.peak = std::max(window.peak, std::fabs(samples[i]));
      if (i > 0 && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    window.hertz = crossings / 2.0 * 10.0;
    if (window.peak > 0.01f && std::fabs(window.hertz - hertz) <= hertz * 0.05) break;
  }
  return window;
}

TEST(VirtualMicrophone, WhatIsPlayedIntoItsOutputIsHeardOnTheInputNamedAfterTheApp) {
  test::PrivateSoundServer server;
  REQUIRE_SOUND_SERVER(server);
  VirtualMicrophone microphone(kApp, server.address());
  std::string error;
  ASSERT_TRUE(microphone.TurnOn(error)) << error;
  EXPECT_TRUE(microphone.on());
  EXPECT_EQ(microphone.sourceName(), "voskozarn_soundboard");
  EXPECT_EQ(MarkedModules(server.address()), (std::vector<std::string>{"module-null-sink", "module-remap-source"}));

  // A call lists it by the app's name.
  auto connection = PulseConnection::Open(server.address(), "test", error);
  ASSERT_NE(connection, nullptr) << error;
  std::vector<PulseConnection::Source> sources;
  ASSERT_TRUE(connection->ListSources(sources, error)) << error;
  auto found = std::find_if(sources.begin(), sources.end(), [](const auto& s) { return s.name == "voskozarn_soundboard"; });
  ASSERT_NE(found, sources.end());
  EXPECT_EQ(found->description, kApp);
  EXPECT_FALSE(found->monitor);

  auto recording = OpenStream(server.address(), PA_STREAM_RECORD, microphone.sourceName());
  auto playing = OpenStream(server.address(), PA_STREAM_PLAYBACK, microphone.sinkName());
  ASSERT_TRUE(recording && playing);
  EXPECT_LT(RecordUntilTone(recording.get(), 1000.0, 0.2).peak, 0.01f) << "silent before anything plays";

  std::vector<float> tone(kRate / 2);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / kRate));
  int code = 0;
  ASSERT_EQ(pa_simple_write(playing.get(), tone.data(), tone.size() * sizeof(float), &code), 0) << pa_strerror(code);
  // Played out before it is looked for (the recording keeps what it took meanwhile).
  ASSERT_EQ(pa_simple_drain(playing.get(), &code), 0) << pa_strerror(code);
  const Window heard = RecordUntilTone(recording.get(), 1000.0, 2.0);
  EXPECT_NEAR(heard.hertz, 1000.0, 50.0);
  EXPECT_NEAR(heard.peak, 0.5f, 0.05f) << "as loud as it was played";

  microphone.TurnOff();
  EXPECT_FALSE(microphone.on());
  EXPECT_TRUE(MarkedModules(server.address()).empty());
}

TEST(VirtualMicrophone, TheRealMicrophoneIsMixedInUnmutedAtItsOwnVolume) {
  test::PrivateSoundServer server({"module-sine-source source_name=desk_mic frequency=440"});
  REQUIRE_SOUND_SERVER(server);
  std::string error;
  auto connection = PulseConnection::Open(server.address(), "test", error);
  ASSERT_NE(connection, nullptr) << error;
  ASSERT_TRUE(connection->SetSourceMute("desk_mic", true, error)) << error;

  VirtualMicrophone microphone(kApp, server.address());
  EXPECT_FALSE(microphone.MixInput("desk_mic", 0.5f, error)) << "nothing to mix into while off";
  ASSERT_TRUE(microphone.TurnOn(error)) << error;
  std::vector<std::string> inputs;
  for (const auto& input : microphone.Inputs(error)) inputs.push_back(input.name);
  EXPECT_EQ(inputs, std::vector<std::string>{"desk_mic"}) << "no monitors, nothing of ours";

  // A name that would add arguments of its own is refused before it reaches the server.
  EXPECT_FALSE(microphone.MixInput("desk_mic sink=elsewhere", 1.0f, error));
  EXPECT_EQ(MarkedModules(server.address()).size(), 2u);

  ASSERT_TRUE(microphone.MixInput("desk_mic", 0.5f, error)) << error;
  EXPECT_EQ(microphone.mixedInput(), "desk_mic");
  std::vector<PulseConnection::Source> sources;
  ASSERT_TRUE(connection->ListSources(sources, error)) << error;
  for (const auto& source : sources) {
    if (source.name == "desk_mic") {
      EXPECT_FALSE(source.mute);
    }
  }
  auto loopVolume = [&] {
    std::vector<PulseConnection::Module> modules;
    std::vector<PulseConnection::SinkInput> streams;
    EXPECT_TRUE(connection->ListModules(modules, error) && connection->ListSinkInputs(streams, error)) << error;
    for (const auto& module : modules)
      if (module.name == "module-loopback")
        for (const auto& stream : streams)
          if (stream.ownerModule == module.index) return stream.volume;
    return -1.0f;
  };
  EXPECT_NEAR(loopVolume(), 0.5f, 0.01f);
  ASSERT_TRUE(microphone.SetInputVolume(0.25f, error)) << error;
  EXPECT_NEAR(loopVolume(), 0.25f, 0.01f);

  // One talks over the sounds: the voice reaches the microphone.
  auto recording = OpenStream(server.address(), PA_STREAM_RECORD, microphone.sourceName());
  const Window heard = RecordUntilTone(recording.get(), 440.0, 3.0);
  EXPECT_NEAR(heard.hertz, 440.0, 22.0);
  EXPECT_NEAR(heard.peak, 0.5f * 0.25f, 0.02f) << "the sine source's 0.5 at the loop's volume";

  ASSERT_TRUE(microphone.MixInput("", 0.5f, error)) << error;
  EXPECT_EQ(loopVolume(), -1.0f) << "no loop is left";
  EXPECT_EQ(MarkedModules(server.address()).size(), 2u);
}

TEST(VirtualMicrophone, ModulesOfACrashedRunAreRemovedAtTheNextStartAndALiveRunsAreKept) {
  test::PrivateSoundServer server({"module-sine-source source_name=desk_mic"});
  REQUIRE_SOUND_SERVER(server);

  // A run that dies with the microphone on, its input looped in.
  std::string address = server.address(), input = "desk_mic";
  char* argv[] = {const_cast<char*>(VZ_CRASHING_RUN), address.data(), input.data(), nullptr};
  pid_t crashed = 0;
  ASSERT_EQ(::posix_spawn(&crashed, VZ_CRASHING_RUN, nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(crashed, &status, 0), crashed);
  ASSERT_TRUE(WIFSIGNALED(status)) << "it could not turn the microphone on";
  EXPECT_EQ(MarkedModules(server.address()),
            (std::vector<std::string>{"module-loopback", "module-null-sink", "module-remap-source"}));

  std::string error;
  EXPECT_EQ(VirtualMicrophone::RemoveLeftBehind(kApp, server.address(), error), 3) << error;
  EXPECT_TRUE(MarkedModules(server.address()).empty());

  // The next run makes its own again; a later clean-up (a second window starting) keeps them.
  VirtualMicrophone alive(kApp, server.address());
  ASSERT_TRUE(alive.TurnOn(error)) << error;
  EXPECT_EQ(VirtualMicrophone::RemoveLeftBehind(kApp, server.address(), error), 0) << error;
  EXPECT_EQ(MarkedModules(server.address()), (std::vector<std::string>{"module-null-sink", "module-remap-source"}));
}

TEST(VirtualMicrophone, EverySoundPlaysToTheSpeakersAndIntoTheMicrophoneAtItsOwnVolume) {
  test::PrivateSoundServer server({"module-null-sink sink_name=speakers"});
  REQUIRE_SOUND_SERVER(server);
  VirtualMicrophone microphone(kApp, server.address());
  std::string error;
  ASSERT_TRUE(microphone.TurnOn(error)) << error;

  // SDL on the private server, its default output the "speakers".
  ::setenv("PULSE_SERVER", server.address().c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  AudioSystem audio;
  const bool opened = audio.Open({.sampleRate = kRate});
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened && !audio.simulated()) << "SDL could not play on the private server";
  // SDL learns of the server's outputs on its own thread: look until it lists the microphone's.
  bool listed = false;
  for (long i = 0; i < 2'000'000 && !listed; ++i) {
    const auto names = audio.OutputDevices();
    listed = std::find(names.begin(), names.end(), microphone.sinkDescription()) != names.end();
    if (!listed) std::this_thread::yield();
  }
  ASSERT_TRUE(listed) << "SDL never listed " << microphone.sinkDescription();
  ASSERT_TRUE(audio.MirrorTo(microphone.sinkDescription(), 0.5f, error)) << error;
  EXPECT_TRUE(audio.mirroring());

  auto call = OpenStream(server.address(), PA_STREAM_RECORD, microphone.sourceName());
  auto speakers = OpenStream(server.address(), PA_STREAM_RECORD, "speakers.monitor");
  std::vector<float> tone(kRate);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / kRate));
  VoiceHandle voice = audio.StartVoice(AudioClip::FromSamples("tone", tone, 1, kRate), true, 1.0f);
  ASSERT_TRUE(voice.valid());

  const Window inCall = RecordUntilTone(call.get(), 1000.0, 3.0);
  EXPECT_NEAR(inCall.hertz, 1000.0, 50.0);
  EXPECT_NEAR(inCall.peak, 0.25f, 0.04f) << "into the call at its own volume";
  const Window atHome = RecordUntilTone(speakers.get(), 1000.0, 3.0);
  EXPECT_NEAR(atHome.hertz, 1000.0, 50.0);
  EXPECT_NEAR(atHome.peak, 0.5f, 0.06f) << "the speakers as loud as ever";

  ASSERT_TRUE(audio.MirrorTo("", 0, error));
  EXPECT_FALSE(audio.mirroring());
  audio.Close();
  ::unsetenv("PULSE_SERVER");
}

TEST(VirtualMicrophone, WithoutAServerItSaysSoAndStaysOff) {
  const std::string nowhere = "unix:/tmp/vz-no-sound-server-" + std::to_string(::getpid());
  VirtualMicrophone microphone(kApp, nowhere);
  std::string error;
  EXPECT_FALSE(microphone.TurnOn(error));
  EXPECT_FALSE(microphone.on());
  EXPECT_NE(error.find("Cannot connect to the sound server"), std::string::npos) << error;
  EXPECT_EQ(VirtualMicrophone::RemoveLeftBehind(kApp, nowhere, error), -1);
}

}  // namespace
}  // namespace vz
