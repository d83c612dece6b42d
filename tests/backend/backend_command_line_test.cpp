/*
 * Checks how arguments, environment variables and a TOML settings file become one BackendCommand.
 * The tests go through a helper that replaces the real environment with a map, so the machine's
 * own variables cannot change a result. A mistake comes back as text in the error field, and an
 * empty error means that the command can be used. The cases also fix the precedence: a flag beats
 * the settings file, and so does an environment variable.
 */
#include "backend/backend_command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/backend/backend_fixture.h"

namespace vz {
namespace {

using backend::BackendCommand;

// The arguments start after the program name. The lookup holds its own copy of env and answers
// nullopt for a name that is not in the map, so unset differs from set but empty.
BackendCommand Parse(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  return BackendCommand::Parse(args, [env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

TEST(BackendCommandLine, FlagsSetWhatIsServedWhereAndFromWhat) {
  BackendCommand c = Parse({"--content", "/srv/content", "--database", "postgresql://db/vz", "--listen",
                            "0.0.0.0:9000", "--public-url", "https://vz.example", "--threads", "128", "--access-log"});
  // Fatal, since the fields below mean little once parsing has failed.
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.kind, BackendCommand::Kind::Serve);
  EXPECT_EQ(c.options.content, "/srv/content");
  EXPECT_EQ(c.options.database, "postgresql://db/vz");
  EXPECT_EQ(c.host, "0.0.0.0");
  EXPECT_EQ(c.port, 9000);
  EXPECT_EQ(c.options.publicUrl, "https://vz.example");
  EXPECT_EQ(c.options.threads, 128);
  EXPECT_TRUE(c.options.accessLog);
  EXPECT_TRUE(c.options.adminToken.empty());  // no token is built in: admin stays off

  // With no arguments at all the command is valid and serves on the loopback address only.
  BackendCommand d = Parse({});
  EXPECT_EQ(d.host, "127.0.0.1");
  EXPECT_EQ(d.port, 8765);
  EXPECT_EQ(d.options.database, "voskozarn-backend.db");
  // Run from the build tree, the sample content is the source tree's (installed, the share folder's).
  EXPECT_EQ(d.options.content, std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "backend-content");
}

TEST(BackendCommandLine, ThePushCommandNeedsASenderAndATitle) {
  BackendCommand c = Parse({"push", "--from", "VoskoZarn", "--title", "New video", "--body", "Watch it"});
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.kind, BackendCommand::Kind::Push);
  EXPECT_EQ(c.from, "VoskoZarn");
  EXPECT_EQ(c.title, "New video");
  EXPECT_EQ(c.body, "Watch it");
  // A title without a sender is refused.
  EXPECT_NE(Parse({"push", "--title", "t"}).error, "");
  EXPECT_NE(Parse({"--from", "x"}).error, "");  // only push takes a sender
}

TEST(BackendCommandLine, MistakesAreReportedNotGuessed) {
  // Each entry holds one mistake: an address without a port, a port above 65535, a thread count
  // that is too low or no number, a flag without its value, an unknown flag and a settings file
  // that does not exist.
  const std::vector<std::vector<std::string>> wrong = {
      {"--listen", "nowhere"}, {"--listen", "host:99999"}, {"--threads", "1"}, {"--threads", "many"},
      {"--content"},           {"--bogus", "x"},           {"--settings", "/nonexistent/settings.toml"},
  };
  for (const auto& args : wrong) EXPECT_NE(Parse(args).error, "") << args[0];
  EXPECT_EQ(Parse({"--help"}).kind, BackendCommand::Kind::Help);
}

TEST(BackendCommandLine, TheAdminTokenComesFromTheSettingsFileOrTheEnvironment) {
  test::TempDir dir;
  auto settings = dir.path / "backend.toml";
  test::WriteFile(settings, R"([admin]
token = "token-from-the-settings-file"
[server]
listen = "127.0.0.1:7000"
database = "from-settings.db"
[limits]
writes_per_second = 3.5
remote_config_interval_seconds = 5
)");
  BackendCommand c = Parse({"--settings", settings.string(), "--database", "from-flag.db"});
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.options.adminToken, "token-from-the-settings-file");
  EXPECT_EQ(c.port, 7000);
  EXPECT_EQ(c.options.database, "from-flag.db");  // a flag beats the file, wherever it stands
  EXPECT_DOUBLE_EQ(c.options.writesPerSecond, 3.5);
  EXPECT_DOUBLE_EQ(c.options.remoteConfigIntervalSeconds, 5);

  // Both values are in the file as well, so this shows the environment winning over it.
  BackendCommand e = Parse({"--settings", settings.string()},
                           {{"VOSKOZARN_ADMIN_TOKEN", "token-from-the-environment"}, {"VOSKOZARN_DATABASE", "env.db"}});
  EXPECT_EQ(e.options.adminToken, "token-from-the-environment");
  EXPECT_EQ(e.options.database, "env.db");

  // A token of five characters is refused as an error instead of being accepted or ignored.
  EXPECT_NE(Parse({}, {{"VOSKOZARN_ADMIN_TOKEN", "short"}}).error, "");
  // Broken TOML, with an unclosed table header and a missing value, must end in the error field
  // like a wrong flag does.
  test::WriteFile(settings, "[admin\ntoken = ");
  EXPECT_NE(Parse({"--settings", settings.string()}).error, "");
}

}  // namespace
}  // namespace vz
