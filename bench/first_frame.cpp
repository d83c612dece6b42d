// Spawn to the first presented frame, the app beside the bare window peer, in each configuration
// of video and render driver, in one run: the two programs are started in turn by this same
// launcher (app, peer, app, peer...) with the probe preloaded, which logs the clock at the first
// SDL_RenderPresent and ends the program. Prints the median of each and the median of the ratios
// of each pair (target: at most 1.3). The X11 configurations need a display (bench/first_frame.sh
// starts a virtual one); sound goes to SDL's dummy driver for both.
//
//   first_frame [ROUNDS]   (default 15, after one round not counted)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Configuration {
  const char* name;
  const char* videoDriver;
  const char* renderDriver;
  bool needsDisplay;
};

constexpr Configuration kConfigurations[] = {
    {"OpenGL under X11", "x11", "opengl", true},
    {"software renderer under X11", "x11", "software", true},
    {"offscreen, software renderer", "offscreen", "software", false},
    {"offscreen, OpenGL (EGL)", "offscreen", "opengl", false},
};

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Milliseconds from spawn to the first present, or nothing when the program ended or took more
// than ten seconds without presenting.
std::optional<double> TimeFirstPresent(const std::vector<std::string>& command, const Configuration& c,
                                       const std::string& probe) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  // The write end stays open in the child only: the probe writes to it.
  int childFd = fcntl(fds[1], F_DUPFD, 100);
  close(fds[1]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    for (const char* name : {"SDL_VIDEODRIVER=", "SDL_RENDER_DRIVER=", "SDL_AUDIODRIVER=", "LD_PRELOAD=", "FIRST_PRESENT_FD="})
      if (entry.rfind(name, 0) == 0) entry.clear();
    if (!entry.empty()) env.push_back(entry);
  }
  env.push_back(std::string("SDL_VIDEODRIVER=") + c.videoDriver);
  env.push_back(std::string("SDL_RENDER_DRIVER=") + c.renderDriver);
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("LD_PRELOAD=" + probe);
  env.push_back("FIRST_PRESENT_FD=" + std::to_string(childFd));
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = command;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  long long start = Now();
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(childFd);
  if (spawned != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::optional<double> ms;
  pollfd wait{fds[0], POLLIN, 0};
  if (poll(&wait, 1, 10000) == 1) {
    char text[64] = {};
    if (read(fds[0], text, sizeof text - 1) > 0) ms = (std::atoll(text) - start) / 1e6;
  }
  close(fds[0]);
  if (!ms) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  namespace fs = std::filesystem;
  fs::path here = fs::canonical("/proc/self/exe").parent_path();
  fs::path app = here.parent_path() / "voskozarn";
  fs::path peer = here / "peers" / "bare_window";
  std::string probe = (here / "libfirst_present_probe.so").string();
  fs::path data = fs::temp_directory_path() / ("vz-first-frame-" + std::to_string(getpid()));
  fs::create_directories(data);
  const std::vector<std::string> appCommand = {app.string(), "--data-dir", (data / "data").string(), "--cache-dir",
                                               (data / "cache").string(), "--config", (data / "config.toml").string()};
  const std::vector<std::string> peerCommand = {peer.string()};

  std::printf("spawn to first presented frame, median of %d rounds (ms); the ratio is the median of each pair's\n", rounds);
  std::printf("%-32s %10s %10s %8s\n", "configuration", "app", "peer", "ratio");
  for (const Configuration& c : kConfigurations) {
    if (c.needsDisplay && !std::getenv("DISPLAY")) {
      std::printf("%-32s %s\n", c.name, "skipped: no display (run bench/first_frame.sh)");
      continue;
    }
    std::vector<double> ours, theirs, ratios;
    bool failed = false;
    for (int round = 0; round <= rounds && !failed; ++round) {  // round 0 warms the caches
      auto a = TimeFirstPresent(appCommand, c, probe);
      auto b = TimeFirstPresent(peerCommand, c, probe);
      if (!a || !b) {
        std::printf("%-32s %s did not present a frame\n", c.name, !a ? "the app" : "the peer");
        failed = true;
      } else if (round > 0) {
        ours.push_back(*a);
        theirs.push_back(*b);
        ratios.push_back(*a / *b);
      }
    }
    if (!failed) std::printf("%-32s %10.2f %10.2f %8.2f\n", c.name, Median(ours), Median(theirs), Median(ratios));
  }
  fs::remove_all(data);
  return 0;
}
