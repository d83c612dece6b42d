/*
 * Checks who may hold the lock on a data folder, first between two objects in one process, then
 * between processes. The process tests fork a child and use pipes to fix the order of events, so
 * no step depends on timing or sleeps. One child is killed while it holds the lock; another execs
 * a program that outlives the lock object. The last test lists places where acquiring must report
 * Unavailable with an error text.
 */
#include "platform/storage/data_folder_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLock, OneHolderAtATime) {
  test::TempDir dir;
  // Both objects live in one process, so the lock has to tell holders apart within it, not only
  // between processes.
  DataFolderLock first, second;
  EXPECT_EQ(first.Acquire(dir.path), State::Held);
  EXPECT_TRUE(first.held());
  EXPECT_EQ(second.Acquire(dir.path), State::HeldElsewhere);
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_EQ(second.Acquire(dir.path), State::Held);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path / DataFolderLock::kFileName));
}

// A child process stands in for a second app: the lock must hold across processes and vanish
// with a holder that is killed outright.
TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
  test::TempDir dir;
  // The child reports over ready whether it got the lock, then blocks on hold, to which nobody
  // writes.
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock lock;
    char held = lock.Acquire(dir.path) == State::Held ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    char none;
    (void)!::read(hold[0], &none, 1);  // until killed
    ::_exit(0);
  }
  char held = 0;
  // Waits until the child has tried to lock; otherwise the parent could take the folder first.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(dir.path), State::HeldElsewhere);
  ::kill(child, SIGKILL);
  // kill only sends the signal. Waiting for the child to end makes sure that its descriptors are
  // closed before the next attempt.
  int status = 0;
  ::waitpid(child, &status, 0);
  // The object that was refused before can try again.
  EXPECT_EQ(lock.Acquire(dir.path), State::Held);
  for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}

// A program the app starts (a browser for a link) must not keep the folder locked after the app.
TEST(DataFolderLock, AStartedProgramDoesNotInheritIt) {
  test::TempDir dir;
  // On the heap, so that the lock can be destroyed while the started program still runs.
  auto lock = std::make_unique<DataFolderLock>();
  ASSERT_EQ(lock->Acquire(dir.path), State::Held);
  int input[2], execed[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);  // its write end closes when the child has exec'd
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(input[0], 0);
    ::close(input[1]);
    ::execl("/bin/cat", "cat", static_cast<char*>(nullptr));  // runs until its input closes
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(execed[1]);
  char none;
  // Zero bytes means that every write end is closed, so the child has left the forked image. Until
  // then it holds copies of all the parent's descriptors, and releasing the lock sooner could find
  // it still held through a copy.
  ASSERT_EQ(::read(execed[0], &none, 1), 0);
  ::close(execed[0]);
  lock.reset();
  DataFolderLock again;
  EXPECT_EQ(again.Acquire(dir.path), State::Held);
  ::close(input[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A failed exec also closes the pipe, but exits with 127, so status 0 proves that cat really
  // ran.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DataFolderLock, PlacesWhereNoLockCanBeTaken) {
  test::TempDir dir;
  const auto lockFile = [](const std::filesystem::path& folder) { return folder / DataFolderLock::kFileName; };
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing and get the folder as
    // their argument.
    void (*make)(const std::filesystem::path& folder);
    DataFolderLock::Create create;
  };
  // In the first case nothing is made, so even Create::Yes does not create the folder itself. The
  // link points to an ordinary file, so it is refused for being a link.
  const Case cases[] = {
      {"no folder", [](const std::filesystem::path&) {}, DataFolderLock::Create::Yes},
      {"no lock file, none to be made",
       [](const std::filesystem::path& f) { std::filesystem::create_directories(f); }, DataFolderLock::Create::No},
      {"lock file is a link",
       [](const std::filesystem::path& f) {
         std::filesystem::create_directories(f);
         std::ofstream(f / "elsewhere") << "";
         std::filesystem::create_symlink(f / "elsewhere", f / DataFolderLock::kFileName);
       },
       DataFolderLock::Create::Yes},
      {"lock file is a folder",
       [](const std::filesystem::path& f) { std::filesystem::create_directories(f / DataFolderLock::kFileName); },
       DataFolderLock::Create::Yes},
      {"lock file is a pipe",
       [](const std::filesystem::path& f) {
         std::filesystem::create_directories(f);
         ::mkfifo((f / DataFolderLock::kFileName).c_str(), 0600);
       },
       DataFolderLock::Create::Yes},
  };
  // Each case gets its own numbered folder, so nothing left by one can affect the next.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto folder = dir.path / std::to_string(n++);
    c.make(folder);
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(folder, c.create), State::Unavailable);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.error().empty());
    if (c.create == DataFolderLock::Create::No) {
      EXPECT_FALSE(std::filesystem::exists(lockFile(folder)));
    }
  }
}

}  // namespace
}  // namespace vz
