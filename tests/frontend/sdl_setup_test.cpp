/*
 * Checks what SdlSetup::Prepare leaves in place: the app's name in SDL's hints, and messages of
 * SDL, ALSA and the Wayland client arriving in Log. The fixture empties Log before it calls
 * Prepare, so tests can count lines and index them from zero. The libraries are made to speak
 * through their own log calls or a call that fails.
 */
#include "frontend/sdl_setup.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <alsa/error.h>
}
#include <alsa/asoundlib.h>
#include <wayland-client-core.h>

#include "frontend/app_version.h"
#include "platform/engine/log.h"
#include "tests/support/private_runtime_dir.h"

namespace vz {
namespace {

class SdlSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    SdlSetup::Prepare();
  }
  void TearDown() override { Log::SetEchoToStderr(true); }
};

TEST_F(SdlSetupTest, TheDesktopAndTheSoundServerSeeTheAppsName) {
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_APP_NAME), kAppName);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME), kAppName);
}

TEST_F(SdlSetupTest, SdlsMessagesGoToTheLogAtTheirLevel) {
  SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "device %d vanished", 3);
  SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "no vertical sync");
  SDL_LogCritical(SDL_LOG_CATEGORY_SYSTEM, "out of memory");
  SDL_LogInfo(SDL_LOG_CATEGORY_AUDIO, "chatter");  // below what is worth a line
  auto lines = Log::Lines();
  // Four messages leave three lines, as the info one is dropped; a warning is stored as Info and a
  // critical message as Error. The assert ends the test before the indexes below could run past
  // the end.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "SDL: device 3 vanished");
  EXPECT_EQ(lines[1].text, "SDL: no vertical sync");
  EXPECT_EQ(lines[2].text, "SDL: out of memory");
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[1].level, LogLevel::Info);
  EXPECT_EQ(lines[2].level, LogLevel::Error);
}

TEST_F(SdlSetupTest, AlsasMessagesGoToTheLog) {
  snd_pcm_t* pcm = nullptr;
  EXPECT_LT(snd_pcm_open(&pcm, "vz_no_such_device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK), 0);
  EXPECT_TRUE(Log::Contains("ALSA: Unknown PCM vz_no_such_device")) << (Log::Lines().empty() ? "" : Log::Lines()[0].text);

  Log::Clear();
  snd_lib_error("card.c", 12, "probe", ENOENT, "no card %d", 0);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "ALSA: no card 0: " + std::string(snd_strerror(ENOENT)) + " (card.c:12 probe)");
}

// ALSA silences its own probing with a handler of the moment on the thread; that one, not the log,
// gets those messages, as with ALSA's default handler.
std::vector<std::string> quieted;
void Quiet(const char*, int, const char*, int, const char* format, va_list args) {
  char text[128];
  std::vsnprintf(text, sizeof text, format, args);
  quieted.push_back(text);
}

TEST_F(SdlSetupTest, AlsasQuietedProbingStaysOutOfTheLog) {
  quieted.clear();
  snd_lib_error_set_local(&Quiet);
  snd_lib_error("namehint.c", 1, "try", 0, "probing %s", "hw:0");
  // Left in place, the handler would go on taking this thread's ALSA messages in later tests.
  snd_lib_error_set_local(nullptr);
  EXPECT_EQ(quieted, std::vector<std::string>{"probing hw:0"});
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SdlSetupTest, TheWaylandClientsMessagesGoToTheLog) {
  test::PrivateRuntimeDir runtime;  // restores the variable afterwards
  const char* display = std::getenv("WAYLAND_DISPLAY");
  // A copy, because the pointer from getenv may not survive the changes below. Unset and empty
  // both become "" here, and both are put back as unset.
  const std::string savedDisplay = display ? display : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("WAYLAND_DISPLAY", "wayland-vz", 1);
  // The display name is relative, so the client needs XDG_RUNTIME_DIR to build the socket's path
  // and gives up with a message when it is unset.
  EXPECT_EQ(wl_display_connect(nullptr), nullptr);
  if (savedDisplay.empty()) {
    ::unsetenv("WAYLAND_DISPLAY");
  } else {
    ::setenv("WAYLAND_DISPLAY", savedDisplay.c_str(), 1);
  }
  EXPECT_TRUE(Log::Contains("Wayland: error: XDG_RUNTIME_DIR")) << (Log::Lines().empty() ? "" : Log::Lines()[0].text);
}

}  // namespace
}  // namespace vz
