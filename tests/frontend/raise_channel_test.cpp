/*
 * Drives RaiseChannel from both ends inside one process: a channel listens for a data folder, and
 * requests reach it through a Unix socket whose path is worked out from that folder. The fixture
 * supplies the folders and a raw client that can send arbitrary text. Requests gather until
 * TakeRequests collects them, so a test sends first and counts afterwards. The later tests prepare
 * the file system or XDG_RUNTIME_DIR before listening, to show when a channel is refused.
 */
#include "frontend/raise_channel.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/private_runtime_dir.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

sockaddr_un AddressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  EXPECT_LT(path.native().size(), sizeof address.sun_path);
  // Copies at most one byte less than the field holds; the zeroed struct supplies the terminator.
  // A longer path would be cut short, which the check above reports.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

class RaiseChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = dir.path / "data";
    std::filesystem::create_directories(data);
  }
  // A connection of our own that says `text` (nothing when empty) and hangs up.
  void Say(const std::string& text) {
    auto path = RaiseChannel::SocketPath(data);
    ASSERT_TRUE(path);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = AddressOf(*path);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (!text.empty()) {
      ASSERT_EQ(::send(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    }
    ::close(fd);
  }

  test::TempDir dir;
  test::PrivateRuntimeDir runtimeDir;
  // Refers into runtimeDir, so it has to be declared after it.
  const std::filesystem::path& runtime = runtimeDir.path;
  std::filesystem::path data;
};

TEST_F(RaiseChannelTest, ALaterStartReachesTheRunningOne) {
  RaiseChannel channel;
  ASSERT_TRUE(channel.Listen(data));
  EXPECT_EQ(channel.TakeRequests(), 0);
  EXPECT_TRUE(RaiseChannel::Request(data));
  EXPECT_TRUE(RaiseChannel::Request(data / ".." / "data"));  // the same folder, spelt otherwise
  // One for each request since the last take, 1 + 1 = 2; taking them resets the count, so the next
  // call gives 0.
  EXPECT_EQ(channel.TakeRequests(), 2);
  EXPECT_EQ(channel.TakeRequests(), 0);

  auto other = dir.path / "other";
  std::filesystem::create_directories(other);
  EXPECT_FALSE(RaiseChannel::Request(other));  // nobody runs there
  EXPECT_EQ(channel.TakeRequests(), 0);
}

TEST_F(RaiseChannelTest, OnlyTheRequestItselfCounts) {
  RaiseChannel channel;
  ASSERT_TRUE(channel.Listen(data));
  // Nothing sent, another word, the newline missing, and the request twice in one connection: the
  // message has to be exactly "raise\n" to count.
  for (const char* text : {"", "hello\n", "raise", "raise\nraise\n"}) {
    SCOPED_TRACE(text);
    Say(text);
    EXPECT_EQ(channel.TakeRequests(), 0);
  }
  Say("raise\n");
  EXPECT_EQ(channel.TakeRequests(), 1);
}

TEST_F(RaiseChannelTest, ASocketLeftByACrashIsReplacedAndNothingElseIs) {
  ASSERT_TRUE(RaiseChannel::SocketPath(data));
  auto path = *RaiseChannel::SocketPath(data);
  {
    // Bound and never unlinked, as a killed run leaves it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = AddressOf(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  {
    // Scoped so that the channel's destructor has run before the path is checked below.
    RaiseChannel channel;
    // The leftover name is still on disk, where a plain bind would fail with EADDRINUSE, so Listen
    // has to get it out of the way first.
    ASSERT_TRUE(channel.Listen(data));
    EXPECT_TRUE(RaiseChannel::Request(data));
    EXPECT_EQ(channel.TakeRequests(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(path));  // an ended run takes its socket away

  std::ofstream(path) << "someone's file";
  RaiseChannel channel;
  EXPECT_FALSE(channel.Listen(data));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// Where the runtime folder is not ours alone, another user could have put a socket of theirs at
// the name: no channel at all then.
TEST_F(RaiseChannelTest, NoChannelWithoutAPrivateRuntimeFolder) {
  auto privateDir = dir.path / "private";
  std::filesystem::create_directories(privateDir);
  ::chmod(privateDir.c_str(), 0700);
  std::filesystem::create_directory_symlink(privateDir, dir.path / "link");
  std::ofstream(dir.path / "plain") << "";
  struct Case {
    const char* name;
    std::optional<std::string> value;
    // Set on the runtime folder in every row, even where value names another path; 0700 there
    // leaves value as the only thing wrong.
    mode_t mode;
    bool otherOwner;
  };
  const Case cases[] = {
      {"unset", std::nullopt, 0700, false},
      {"relative", "runtime", 0700, false},
      {"open to the group", runtime.string(), 0750, false},
      {"open to all", runtime.string(), 0777, false},
      {"a link to a private folder", (dir.path / "link").string(), 0700, false},
      {"not a folder", (dir.path / "plain").string(), 0700, false},
      {"another user's", runtime.string(), 0700, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::chmod(runtime.c_str(), c.mode);
    // Tried only for the row with another owner; a gid of -1 leaves the group as it is.
    if (c.otherOwner && ::chown(runtime.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0) {
      std::cout << "[ skipped row ] " << c.name << ": only root can give a folder away\n";
      continue;
    }
    if (c.value) {
      ::setenv("XDG_RUNTIME_DIR", c.value->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_FALSE(RaiseChannel::SocketPath(data));
    RaiseChannel channel;
    EXPECT_FALSE(channel.Listen(data));
    EXPECT_FALSE(RaiseChannel::Request(data));
    if (c.otherOwner) {
      ASSERT_EQ(::chown(runtime.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
    }
  }
}

}  // namespace
}  // namespace vz
