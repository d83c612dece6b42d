#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace vz::test {

// A PulseAudio server of the test's own, on a runtime folder of its own, so that the test neither
// sees nor changes the desktop's sound. It starts with `modules` (one argument each, such as
// "module-sine-source source_name=mic") besides its socket, and is ended with the fixture.
class PrivateSoundServer {
 public:
  // Where the binary is: empty when the pulseaudio package is not installed.
  static std::string Binary() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
      const std::string path = std::string(dir) + "/pulseaudio";
      if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
  }

  explicit PrivateSoundServer(const std::vector<std::string>& modules = {}) {
    char folder[] = "/tmp/vz-pa-XXXXXX";
    if (!::mkdtemp(folder)) return;
    dir_ = folder;
    const std::string binary = Binary();
    if (binary.empty()) return;
    std::filesystem::create_directories(dir_ / "runtime");
    std::filesystem::permissions(dir_ / "runtime", std::filesystem::perms::owner_all);
    socket_ = (dir_ / "runtime" / "native").string();

    // --daemonize waits until the server is ready before it returns, so nothing polls for it.
    std::vector<std::string> args = {binary,
                                     "-n",
                                     "--daemonize=yes",
                                     "--use-pid-file=yes",
                                     "--exit-idle-time=-1",
                                     "--disable-shm=yes",
                                     "--log-target=file:" + (dir_ / "server.log").string(),
                                     "-L",
                                     "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1"};
    for (const auto& module : modules) {
      args.push_back("-L");
      args.push_back(module);
    }
    const char* path = ::getenv("PATH");
    std::vector<std::string> env = {"HOME=" + dir_.string(), "PULSE_RUNTIME_PATH=" + (dir_ / "runtime").string(),
                                    "PULSE_STATE_PATH=" + (dir_ / "state").string(),
                                    "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                                    "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(),
                                    std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t starter = 0;
    if (::posix_spawn(&starter, binary.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return;
    int status = 0;
    ::waitpid(starter, &status, 0);
    std::ifstream pidFile(dir_ / "runtime" / "pid");
    pidFile >> daemon_;
    started_ = WIFEXITED(status) && WEXITSTATUS(status) == 0 && daemon_ > 0;
  }

  ~PrivateSoundServer() {
    if (daemon_ > 0) ::kill(daemon_, SIGTERM);
    if (!dir_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }

  bool started() const { return started_; }
  std::string address() const { return "unix:" + socket_; }
  std::string log() const {
    std::ifstream file(dir_ / "server.log");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

 private:
  std::filesystem::path dir_;
  std::string socket_;
  pid_t daemon_ = 0;
  bool started_ = false;
};

}  // namespace vz::test
