/*
 * Starts external programs and hands the exit code and captured output of each to a callback. Run
 * looks the program up through Has, makes two pipes, spawns it and files a Child in children_;
 * Poll then feeds the input, collects the output and reaps the program once it has ended. The
 * callback of a started program therefore comes from inside Poll, while a failed start calls back
 * before Run returns. The headless variant only logs and reports success at once.
 */
#include "platform/system/spawned_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/engine/log.h"

extern char** environ;

namespace vz {
namespace {

constexpr std::size_t kMaxOutput = 64 * 1024;  // a folder path or a short answer; more is dropped

std::string Joined(const std::vector<std::string>& argv) {
  std::string text;
  for (const auto& arg : argv) text += (text.empty() ? "" : " ") + arg;
  return text;
}

// Leaves -1 behind, so a second call does nothing and the loops that test for >= 0 stop.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

struct SpawnedPrograms::Child {
  pid_t pid = -1;
  int in = -1, out = -1;
  std::string input;
  std::size_t written = 0;
  std::string output;
  Done done;
};

// The setting holds for the whole process. A write to a pipe nobody reads then fails with EPIPE,
// which Poll answers by closing the input.
SpawnedPrograms::SpawnedPrograms() {
  // A program that exits before reading all its input must not end the app with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

SpawnedPrograms::~SpawnedPrograms() {
  // The programs go on; only our ends of their pipes close. Their exit is reaped by the system
  // once the app ends.
  for (auto& child : children_) {
    CloseFd(child->in);
    CloseFd(child->out);
  }
}

bool SpawnedPrograms::Has(const std::string& program) const {
  // Only PATH folders are searched, so a name with a slash is refused: "ls" can be found,
  // "/bin/ls" cannot.
  if (program.empty() || program.find('/') != std::string::npos) return false;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + program;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

void SpawnedPrograms::Run(std::vector<std::string> argv, std::string input, Done done) {
  auto fail = [&](const std::string& why) {
    Log::Error("Unable to start " + (argv.empty() ? std::string("a program") : argv[0]) + ": " + why);
    if (done) done(kNotStarted, "");
  };
  if (argv.empty() || !Has(argv[0])) return fail("not found");

  int inPipe[2], outPipe[2];
  // O_CLOEXEC keeps these descriptors from leaking into spawned programs, where a stray write end
  // would hold off end of file. The dup2 actions below make the copies that survive exec.
  if (::pipe2(inPipe, O_CLOEXEC) != 0) return fail(std::strerror(errno));
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    ::close(inPipe[0]);
    ::close(inPipe[1]);
    return fail(std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  // Our copies of the program's ends close whether or not it started; with outPipe[1] still open
  // here, Poll could not see end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  if (error != 0) {
    ::close(inPipe[1]);
    ::close(outPipe[0]);
    return fail(std::strerror(error));
  }
  Log::Info("Started: " + Joined(argv));
  auto child = std::make_unique<Child>();
  child->pid = pid;
  child->in = inPipe[1];
  child->out = outPipe[0];
  ::fcntl(child->in, F_SETFL, O_NONBLOCK);
  ::fcntl(child->out, F_SETFL, O_NONBLOCK);
  child->input = std::move(input);
  if (child->input.empty()) CloseFd(child->in);
  child->done = std::move(done);
  children_.push_back(std::move(child));
}

void SpawnedPrograms::Poll() {
  // The index moves on only past a program still running, since erasing an ended one slides the
  // next into its place.
  for (std::size_t i = 0; i < children_.size();) {
    Child& child = *children_[i];
    while (child.in >= 0 && child.written < child.input.size()) {
      ssize_t n = ::write(child.in, child.input.data() + child.written, child.input.size() - child.written);
      if (n > 0) {
        child.written += static_cast<std::size_t>(n);
      } else {
        if (n < 0 && errno == EAGAIN) break;
        CloseFd(child.in);  // the program stopped reading
      }
    }
    if (child.in >= 0 && child.written >= child.input.size()) CloseFd(child.in);
    char buffer[4096];
    while (child.out >= 0) {
      ssize_t n = ::read(child.out, buffer, sizeof buffer);
      if (n > 0) {
        // Output past the cap is still read, as a program blocked on a full pipe could not end.
        // The check comes before the append, so the text can pass 65536 bytes by up to 4095.
        if (child.output.size() < kMaxOutput) child.output.append(buffer, static_cast<std::size_t>(n));
      } else {
        if (n == 0) CloseFd(child.out);
        break;
      }
    }
    int status = 0;
    if (::waitpid(child.pid, &status, WNOHANG) != child.pid) {
      ++i;
      continue;
    }
    // Whatever it printed before it ended is still in the pipe.
    while (child.out >= 0) {
      ssize_t n = ::read(child.out, buffer, sizeof buffer);
      if (n <= 0) break;
      if (child.output.size() < kMaxOutput) child.output.append(buffer, static_cast<std::size_t>(n));
    }
    // Taken out of the list before its callback runs, so running() no longer counts it and the
    // callback may call Run, which appends to children_.
    std::unique_ptr<Child> ended = std::move(children_[i]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    CloseFd(ended->in);
    CloseFd(ended->out);
    // A normal exit gives its own code, a death by signal 128 plus the signal number: SIGKILL (9)
    // reports 137.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (ended->done) ended->done(code, ended->output);
  }
}

void LoggedPrograms::Run(std::vector<std::string> argv, std::string, Done done) {
  Log::Info("Not started in a headless run: " + Joined(argv));
  if (done) done(0, "");
}

}  // namespace vz
