#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

namespace vz::ffmpeg {
namespace {

std::string FileOf(const char* base, int major) { return std::string("lib") + base + ".so." + std::to_string(major); }

// The one attempt of a run, made on first use.
struct Attempt {
  Library library;
  std::string error;
  bool ok = false;
  Attempt() {
    ok = Library::LoadFrom(Library::kFiles, library, error);
    // FFmpeg would print its own complaints to the terminal; ours say what failed, in the log.
    if (ok) library.av_log_set_level(AV_LOG_QUIET);
  }
};

const Attempt& TheAttempt() {
  static const Attempt attempt;
  return attempt;
}

}  // namespace

const std::array<std::string, 5> Library::kFiles = {
    FileOf("avutil", LIBAVUTIL_VERSION_MAJOR), FileOf("avcodec", LIBAVCODEC_VERSION_MAJOR),
    FileOf("avformat", LIBAVFORMAT_VERSION_MAJOR), FileOf("swscale", LIBSWSCALE_VERSION_MAJOR),
    FileOf("swresample", LIBSWRESAMPLE_VERSION_MAJOR)};

bool Library::LoadFrom(const std::array<std::string, 5>& files, Library& into, std::string& error) {
  void* handles[5] = {};
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Kept loaded for the rest of the run, even when a later one is missing: unloading gives back
    // little, and would leave what the libraries' constructors made unreachable.
    handles[i] = dlopen(files[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      const char* why = dlerror();
      // Debian names each runtime package after the library and its major version.
      std::string package = files[i].substr(0, files[i].find(".so"));
      package += files[i].substr(files[i].rfind('.') + 1);
      error = "FFmpeg's " + files[i] + " cannot be loaded (install " + package + "): " + (why ? why : "not found");
      return false;
    }
  }
  bool complete = true;
#define VZ_FFMPEG_RESOLVE(file, name)                                                         \
  if (complete) {                                                                             \
    into.name = reinterpret_cast<decltype(&::name)>(dlsym(handles[file], #name));             \
    if (!into.name) {                                                                         \
      error = "FFmpeg's " + files[file] + " has no " #name " (another version than we built for)"; \
      complete = false;                                                                       \
    }                                                                                         \
  }
  VZ_FFMPEG_FUNCTIONS(VZ_FFMPEG_RESOLVE)
#undef VZ_FFMPEG_RESOLVE
  return complete;
}

const Library* Library::Load(std::string& error) {
  const Attempt& attempt = TheAttempt();
  if (!attempt.ok) {
    error = attempt.error;
    return nullptr;
  }
  return &attempt.library;
}

const Library& Av() { return TheAttempt().library; }

}  // namespace vz::ffmpeg
