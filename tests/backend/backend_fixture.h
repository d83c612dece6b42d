/*
 * Gives backend tests a content folder, a database and a running HTTP server whose clock and log
 * they control. The fixture builds the folder and the database as members, and a test then calls
 * Start, with changed options if it needs them, before it sends a request. The test parameter
 * names the kind of database. The server calls back into the fixture for the time and for its log
 * lines, so the clock is atomic and the log is guarded by a mutex.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/backend_server.h"
#include "backend/credentials.h"
#include "backend/sql_database.h"
#include "tests/support/temp_dir.h"

namespace vz::test {

// Replaces the old content if the file exists, which the tests use to edit a served file. The
// stream is a temporary, so the file is flushed and closed when the statement ends, before a
// request can read it.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A small content folder: three boards, one achievement of each kind, one sound, one picture, two
// house ads,
// and a secret beside the folder that no path may reach.
inline std::filesystem::path MakeContent(const std::filesystem::path& dir) {
  std::filesystem::path c = dir / "content";
  // {base} stands for the server's own address, which is filled in when the values are served. The
  // two spaces in the first title are deliberate: a test checks that they survive.
  WriteFile(c / "remote-config.json", R"({"newsAndUpdates1": "Title  two", "newsAndUpdates2": "Body",
    "newsAndUpdates3": "{base}/content/news/n.jpg", "memes": ["{base}/content/memes/m1.jpg", "{base}/content/memes/m2.jpg"]})");
  WriteFile(c / "achievements.json", R"([
    {"id": "achievement_slap", "name": "Slap!", "description": "Use the holy slap.", "icon": "achievements/slap.png"},
    {"id": "achievement_long_time_slapper", "name": "Long Time Slapper", "description": "Ten days.", "steps": 10}])");
  WriteFile(c / "leaderboards.json", R"([
    {"id": "leaderboard_slappers_hall_of_fame", "name": "Hall", "order": "higher", "min": 0, "max": 100},
    {"id": "leaderboard_slappers_puzzle_solvers", "name": "Puzzle", "order": "lower", "min": 20, "max": 100000},
    {"id": "leaderboard_slappers_quiz_records", "name": "Quiz", "order": "higher", "min": 0, "max": 100000, "step": 50}])");
  // The table leads from a download id to a key, and the key names the file: the id in this row
  // gives epic, and so epic.mp3.
  WriteFile(c / "sounds" / "index.tsv", "id\tkey\n1LzBEyLCwG7ti0nb7UNwaADCGrzidlcFe\tepic\n");
  WriteFile(c / "sounds" / "epic.mp3", "ID3 epic sound bytes");
  WriteFile(c / "public" / "memes" / "m1.jpg", "jpeg one");
  // The banner has a target and the video has none, so both forms of an ad unit are covered.
  WriteFile(c / "ads.json", R"([
    {"id": "unit-banner", "format": "banner", "picture": "ads/banner.png", "target": "https://makers.test/app"},
    {"id": "unit-video", "format": "rewarded", "video": "ads/clip.webm"}])");
  WriteFile(c / "public" / "ads" / "banner.png", "png banner");
  WriteFile(c / "public" / "ads" / "clip.webm", "webm clip");
  WriteFile(c / "public" / ".hidden", "hidden");
  WriteFile(dir / "secret.txt", "SECRET OUTSIDE");
  // The link makes the secret reachable as public/link-out/secret.txt on disk, so a request for it
  // has to be refused, not merely find nothing.
  std::filesystem::create_directory_symlink(dir, c / "public" / "link-out");
  return c;
}

// The database a test runs on: a fresh SQLite file, or a fresh schema of the PostgreSQL server
// that tools/with_postgres.sh started (VZ_TEST_POSTGRES_URL).
class TestDatabase {
 public:
  // Only a usable database gets a location. For a kind other than "sqlite" without the variable
  // set, location_ stays empty and available() is false.
  TestDatabase(const std::string& kind, const std::filesystem::path& dir) {
    if (kind == "sqlite") {
      location_ = (dir / "backend.db").string();
      return;
    }
    const char* url = std::getenv("VZ_TEST_POSTGRES_URL");
    if (!url || !*url) return;
    // The random name keeps tests that share one server apart, each in its own schema.
    schema_ = "t_" + backend::Credentials::RandomToken().substr(0, 16);
    admin_ = backend::SqlDatabase::Open(url, 1);
    admin_->Write([&](backend::SqlConnection& c) { c.Query("CREATE SCHEMA " + schema_); });
    std::string u(url);
    // Connections opened with this location find their tables in the test's schema. The option is
    // joined with "?" or, if the URL already has a query, with "&"; %3D is an encoded "=" inside
    // the option's value.
    location_ = u + (u.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
  }
  // Drops the schema with everything in it. It runs through admin_, which is set for PostgreSQL
  // only; the SQLite file goes with its folder.
  ~TestDatabase() {
    if (admin_) admin_->Write([&](backend::SqlConnection& c) { c.Query("DROP SCHEMA " + schema_ + " CASCADE"); });
  }
  bool available() const { return !location_.empty(); }
  const std::string& location() const { return location_; }

 private:
  std::string location_, schema_;
  std::unique_ptr<backend::SqlDatabase> admin_;
};

// GTEST_SKIP returns from the function it stands in, so use this directly in a test body or in
// SetUp, not in a helper that the test goes on after.
#define VZ_SKIP_WITHOUT(database)                                                                  \
  if (!(database).available())                                                                     \
  GTEST_SKIP() << "PostgreSQL tests need VZ_TEST_POSTGRES_URL; tools/test.sh starts a server for " \
                  "them (tools/with_postgres.sh)"

// A backend on 127.0.0.1 and a free port, on a manual clock, with its log kept for the test.
class BackendFixture : public ::testing::TestWithParam<std::string> {
 public:
  // The order of these members matters. Content and database are built inside dir, and on
  // destruction the client and the server go first, while the log, the clock, the database and the
  // folder they use still exist.
  TempDir dir;
  std::filesystem::path content = MakeContent(dir.path);
  TestDatabase database{GetParam(), dir.path};
  // Milliseconds. Time stands still until a test calls Advance, so limits that depend on time can
  // be checked without waiting.
  std::atomic<std::int64_t> now{1'750'000'000'000};
  std::mutex logMutex;
  std::vector<std::string> logLines;
  std::unique_ptr<backend::BackendServer> server;
  std::unique_ptr<httplib::Client> http;

  backend::BackendOptions Options() {
    backend::BackendOptions o;
    o.content = content;
    o.database = database.location();
    o.databaseConnections = 4;
    o.threads = 8;
    o.accessLog = true;
    // This callback and the log one capture the fixture itself, so a server made from these
    // options must not outlive it.
    o.nowMs = [this] { return now.load(); };
    o.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      logLines.push_back(line);
    };
    return o;
  }

  // Starts the backend; a test changes the options first when it needs other limits.
  void Start(backend::BackendOptions o) {
    server = std::make_unique<backend::BackendServer>(std::move(o));
    // Start returns the port it got, so the client can only be made after it.
    int port = server->Start();
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
  }
  void Start() { Start(Options()); }

  void Advance(double seconds) { now += static_cast<std::int64_t>(seconds * 1000); }

  static httplib::Headers Auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  httplib::Result Post(const std::string& path, const nlohmann::json& body, const std::string& token = "") {
    return http->Post(path.c_str(), token.empty() ? httplib::Headers{} : Auth(token), body.dump(), "application/json");
  }
  httplib::Result Get(const std::string& path, const std::string& token = "") {
    return http->Get(path.c_str(), token.empty() ? httplib::Headers{} : Auth(token));
  }

  // Needs a result that holds a response. A body that is not JSON throws, which fails the test.
  static nlohmann::json Json(const httplib::Result& r) { return nlohmann::json::parse(r->body); }

  // Signs an installation in and returns its session token.
  std::string SignIn(const std::string& installation, const std::string& name = "") {
    nlohmann::json body{{"installation", installation}, {"secret", SecretOf(installation)}};
    if (!name.empty()) body["name"] = name;
    auto r = Post("/v1/sign-in", body);
    EXPECT_EQ(r->status, 200) << r->body;
    return Json(r)["token"].get<std::string>();
  }
  // Derived from the name alone, so the same installation signs in with the same secret each time.
  static std::string SecretOf(const std::string& installation) { return backend::Credentials::Hash("secret " + installation); }

  // Returns a copy made under the lock, so a test can walk through it while the server goes on
  // logging.
  std::vector<std::string> Logged() {
    std::lock_guard lock(logMutex);
    return logLines;
  }
};

inline std::string DatabaseName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace vz::test
