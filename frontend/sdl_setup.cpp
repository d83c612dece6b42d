#include "frontend/sdl_setup.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <string>

// The header declares snd_lib_error_set_local outside its own extern "C" block.
extern "C" {
#include <alsa/error.h>
}
#include <wayland-client-core.h>

#include "frontend/app_version.h"
#include "platform/engine/log.h"

namespace vz {
namespace {

void FromSdl(void*, int, SDL_LogPriority priority, const char* message) {
  std::string line = std::string("SDL: ") + (message ? message : "");
  if (priority >= SDL_LOG_PRIORITY_ERROR)
    Log::Error(line);
  else
    Log::Info(line);
}

// ALSA reports, among others, each missing sound card it probes for, several lines at a time; the
// app's own line about the sound device says what came of it, so these are information.
void FromAlsa(const char* file, int line, const char* function, int error, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // ALSA quiets its own probing (the device list) with a handler of the moment on the calling
  // thread, which only its default handler honours; there is no getter, so take it and put it back.
  snd_local_error_handler_t local = snd_lib_error_set_local(nullptr);
  snd_lib_error_set_local(local);
  if (local) {
    local(file, line, function, error, format, args);
    va_end(args);
    return;
  }
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = std::string("ALSA: ") + text;
  if (error) message += std::string(": ") + snd_strerror(error);
  message += " (" + std::string(file ? file : "?") + ":" + std::to_string(line) + " " + (function ? function : "?") + ")";
  Log::Info(message);
}

// The Wayland client library speaks up while SDL looks for a Wayland display (one without
// XDG_RUNTIME_DIR, for instance) and may find none.
void FromWayland(const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::string message = std::string("Wayland: ") + text;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  Log::Info(message);
}

}  // namespace

void SdlSetup::Prepare() {
  SDL_SetHint(SDL_HINT_APP_NAME, kAppName);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName);
  // SDL takes the window's class (X11) and app id (Wayland) from these; unset, from the binary's name.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  // SDL keeps its own categories to critical messages by default; its warnings are worth a line.
  SDL_LogSetAllPriority(SDL_LOG_PRIORITY_WARN);
  SDL_LogSetOutputFunction(&FromSdl, nullptr);
  // SDL loads the same libasound and libwayland-client, so their handlers are the ones set here.
  snd_lib_error_set_handler(&FromAlsa);
  wl_log_set_handler_client(&FromWayland);
}

}  // namespace vz
