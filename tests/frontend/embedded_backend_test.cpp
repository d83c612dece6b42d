/*
 * Starts the embedded backend inside the test process and talks to it over real HTTP on the
 * loopback address. One test follows a request path from probe to remote config to sign-in, then
 * ages the session through a shared clock. The other gives it an unusable content folder and reads
 * the outcome from base() and the log.
 */
#include "frontend/embedded_backend.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/storage/paths.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

TEST(EmbeddedBackend, ServesTheShippedContentOnLoopbackWithItsDatabaseWhereItIsTold) {
  test::TempDir dir;
  // Milliseconds, read by the backend through the pointer it is given. Declared before the backend
  // so that it is destroyed after it.
  std::atomic<std::int64_t> now{1'800'000'000'000};
  EmbeddedBackend backend({Paths::AssetsDir() / "backend-content", dir.path / "backend.db", "", &now});
  ASSERT_EQ(backend.base().rfind("http://127.0.0.1:", 0), 0u) << backend.base();
  httplib::Client http(backend.base());
  auto probe = http.Get("/probe");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->status, 204);
  auto values = http.Get("/v1/remote-config", {{"X-Installation-Id", "install-embedded"}});
  ASSERT_TRUE(values);
  EXPECT_EQ(values->status, 200);
  auto memes = nlohmann::json::parse(values->body)["memes"].get<std::string>();
  EXPECT_EQ(memes.rfind(backend.base() + "/content/", 0), 0u) << "pictures come from the backend itself";
  EXPECT_TRUE(std::filesystem::exists(dir.path / "backend.db"));

  // A session runs on the clock it is given: a day later it has ended.
  auto signIn = http.Post("/v1/sign-in",
                          nlohmann::json{{"installation", "install-embedded"}, {"secret", std::string(40, 's')}}.dump(),
                          "application/json");
  ASSERT_TRUE(signIn);
  std::string token = nlohmann::json::parse(signIn->body)["token"];
  httplib::Headers auth{{"Authorization", "Bearer " + token}};
  EXPECT_EQ(http.Get("/v1/me", auth)->status, 200);
  // Adds 172,800,000 ms, so the same token goes from 200 to 401 without any real waiting.
  now += 2LL * 24 * 60 * 60 * 1000;
  EXPECT_EQ(http.Get("/v1/me", auth)->status, 401);
}

TEST(EmbeddedBackend, ContentThatCannotBeUsedLeavesItStoppedWithItsReasonInTheLog) {
  test::TempDir dir;
  Log::Clear();
  // The constructor does not throw on bad content; an empty base() is how a caller learns that
  // nothing is being served.
  EmbeddedBackend backend({dir.path / "no content here", dir.path / "backend.db", "", nullptr});
  EXPECT_EQ(backend.base(), "");
  EXPECT_TRUE(Log::Contains("The embedded backend cannot start"));
}

}  // namespace
}  // namespace vz
