/*
 * Builds the backend's start-up command in layers, a later one overwriting an earlier: defaults,
 * settings file, flags, environment. Parse drives it with two passes over the arguments, the first
 * for settings files and the second for flags. The helpers report bad input through their return
 * values, and Parse puts the reason in the command's error field, so a caller has to look there
 * before using the rest.
 */
#include "backend/backend_command_line.h"

#include <charconv>
#include <filesystem>
#include <toml++/toml.h>

namespace vz::backend {

namespace {

// The whole text must be a number from 0 to 65535: "80x" and an empty text fail. port is written
// on success alone, so a failure keeps the earlier value.
bool ParsePort(const std::string& text, int& port) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) return false;
  port = value;
  return true;
}

// "HOST:PORT", "[V6]:PORT" or ":PORT".
bool ParseListen(const std::string& text, std::string& host, int& port) {
  // Splits at the last colon because an IPv6 address has colons of its own: "[::1]:8765" gives
  // "[::1]" and 8765, and the brackets are then dropped.
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || !ParsePort(text.substr(colon + 1), port)) return false;
  std::string h = text.substr(0, colon);
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  // ":9000" leaves the host empty, which means this machine alone, not every interface.
  host = h.empty() ? "127.0.0.1" : h;
  return true;
}

// Returns an empty string on success, otherwise the reason. A key that is absent or cannot be read
// as the wanted type gives no value, so the option keeps what it had.
std::string ReadSettings(const std::string& file, BackendCommand& c) {
  toml::table t;
  try {
    // A file that cannot be opened also arrives as a parse_error, so a wrong path is reported like
    // a syntax error.
    t = toml::parse_file(file);
  } catch (const toml::parse_error& e) {
    return file + ": " + std::string(e.description());
  }
  BackendOptions& o = c.options;
  if (auto v = t["admin"]["token"].value<std::string>()) o.adminToken = *v;
  if (auto v = t["server"]["content"].value<std::string>()) o.content = *v;
  if (auto v = t["server"]["database"].value<std::string>()) o.database = *v;
  if (auto v = t["server"]["public_url"].value<std::string>()) o.publicUrl = *v;
  if (auto v = t["server"]["listen"].value<std::string>())
    if (!ParseListen(*v, c.host, c.port)) return file + ": server.listen must be HOST:PORT";
  if (auto v = t["server"]["threads"].value<int>()) o.threads = *v;
  if (auto v = t["server"]["database_connections"].value<int>()) o.databaseConnections = *v;
  if (auto v = t["server"]["keep_alive_seconds"].value<int>()) o.keepAliveSeconds = *v;
  if (auto v = t["server"]["access_log"].value<bool>()) o.accessLog = *v;
  const auto limits = t["limits"];
  if (auto v = limits["max_body_bytes"].value<int64_t>()) o.maxBodyBytes = static_cast<std::size_t>(*v);
  if (auto v = limits["session_seconds"].value<int64_t>()) o.sessionSeconds = *v;
  if (auto v = limits["write_burst"].value<double>()) o.writeBurst = *v;
  if (auto v = limits["writes_per_second"].value<double>()) o.writesPerSecond = *v;
  if (auto v = limits["address_burst"].value<double>()) o.addressBurst = *v;
  if (auto v = limits["address_per_second"].value<double>()) o.addressPerSecond = *v;
  if (auto v = limits["remote_config_burst"].value<double>()) o.remoteConfigBurst = *v;
  if (auto v = limits["remote_config_interval_seconds"].value<double>()) o.remoteConfigIntervalSeconds = *v;
  if (auto v = limits["push_max_waiting"].value<int>()) o.pushMaxWaiting = *v;
  if (auto v = limits["push_max_wait_seconds"].value<int>()) o.pushMaxWaitSeconds = *v;
  return "";
}

// The sample content: installed, <prefix>/share/voskozarn/backend-content beside <prefix>/bin; run
// from the build tree, the source tree's. An installed copy never reads the sources.
std::filesystem::path DefaultContent() {
  std::error_code error;
  // The link names the running program itself, so the result does not depend on the working
  // directory. From /usr/bin/voskozarn-backend the two parent steps lead to /usr, and the folder
  // tried is /usr/share/voskozarn/backend-content.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  auto installed = exe.parent_path().parent_path() / "share" / "voskozarn" / "backend-content";
  if (std::filesystem::is_directory(installed, error)) return installed;
#if defined(VZ_SOURCE_DIR) && defined(VZ_BUILD_DIR)
  // The added slash makes this match whole folder names: a build folder /src/build does not match
  // a program in /src/build2.
  if (exe.native().starts_with(VZ_BUILD_DIR "/"))
    return std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "backend-content";
#endif
  return {};
}

}  // namespace

const char* BackendCommand::Usage() {
  return "usage: voskozarn-backend [--content DIR] [--database FILE|postgresql://...] [--listen HOST:PORT]\n"
         "                         [--settings FILE] [--public-url URL] [--threads N] [--access-log]\n"
         "       voskozarn-backend push [--database ...] [--settings FILE] --from SENDER --title TEXT [--body TEXT]\n"
         "The admin token comes from the settings file ([admin] token) or VOSKOZARN_ADMIN_TOKEN; the database\n"
         "may also come from VOSKOZARN_DATABASE. See backend/README.md.\n";
}

BackendCommand BackendCommand::Parse(const std::vector<std::string>& args, const Environment& environment) {
  BackendCommand c;
  // Set first so that the settings file or --content can replace it. It may be empty when no
  // sample content is found.
  c.options.content = DefaultContent();
  std::size_t i = 0;
  // The word push counts in first place alone; elsewhere it is treated as an unknown argument.
  if (!args.empty() && args[0] == "push") {
    c.kind = Kind::Push;
    i = 1;
  }
  // The settings file comes first, whatever its place, so that flags override it.
  for (std::size_t j = i; j + 1 < args.size(); ++j)
    if (args[j] == "--settings") {
      // With several --settings the files are read in order, and a later one overrides the keys it
      // sets.
      if (std::string why = ReadSettings(args[j + 1], c); !why.empty()) {
        c.error = why;
        return c;
      }
    }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop's own step then lands on the next flag. At the end of
    // the list it gives nothing and i stays put.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "-h" || a == "--help") {
      c.kind = Kind::Help;
      return c;
    }
    // Handled before value() is called because this flag takes none; otherwise it would swallow
    // the argument after it.
    if (a == "--access-log") {
      c.options.accessLog = true;
      continue;
    }
    std::optional<std::string> v = value();
    if (!v) {
      c.error = a + " needs a value";
      return c;
    }
    // The branch must stay although it does nothing: without it the flag would fall through to the
    // unknown argument error.
    if (a == "--settings") {
      // read above
    } else if (a == "--content") {
      c.options.content = *v;
    } else if (a == "--database") {
      c.options.database = *v;
    } else if (a == "--public-url") {
      c.options.publicUrl = *v;
    } else if (a == "--listen") {
      if (!ParseListen(*v, c.host, c.port)) c.error = "--listen must be HOST:PORT";
    } else if (a == "--threads") {
      int n = 0;
      auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), n);
      if (error != std::errc() || end != v->data() + v->size() || n < 2 || n > 4096)
        c.error = "--threads must be from 2 to 4096";
      c.options.threads = n;
    } else if (c.kind == Kind::Push && a == "--from") {
      c.from = *v;
    } else if (c.kind == Kind::Push && a == "--title") {
      c.title = *v;
    } else if (c.kind == Kind::Push && a == "--body") {
      c.body = *v;
    } else {
      c.error = "unknown argument " + a;
    }
    if (!c.error.empty()) return c;
  }
  // Runs after the flags because the last assignment wins. Help and the errors above return before
  // this point.
  if (auto token = environment("VOSKOZARN_ADMIN_TOKEN")) c.options.adminToken = *token;
  if (auto database = environment("VOSKOZARN_DATABASE")) c.options.database = *database;
  // Checked once all sources are merged, so the rule covers a token from the file and one from the
  // environment. An empty token passes, since it just leaves admin requests disabled.
  if (!c.options.adminToken.empty() && c.options.adminToken.size() < 16)
    c.error = "the admin token must have at least 16 characters";
  if (c.kind == Kind::Push && (c.from.empty() || c.title.empty())) c.error = "push needs --from and --title";
  return c;
}

}  // namespace vz::backend
