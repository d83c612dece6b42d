/*
 * Signs the installation in to a games service, posts its unlocks, steps and scores, and reads
 * leaderboards and achievements. Reports and lists go through Call, which adds the session token
 * and renews it once when it is refused. token_ decides whether the player counts as signed in:
 * while it is empty, reports fail without a request, but lists can still be asked for. unlocked_
 * is filled from three places, the load after a sign-in, the answers to reports and the
 * achievement list, and it spares later reports their request. boardNames_ and icons_ are caches
 * that outlast a sign-out.
 */
#include "platform/services/backend_games_service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/engine/log.h"
#include "platform/net/web_request.h"

namespace vz {
namespace {

using nlohmann::json;

// Icons are small pictures; anything larger is not one.
constexpr std::size_t kMaxIconBytes = 1u << 20;
constexpr std::size_t kIconsAtOnce = 4;

// Parses without exceptions. A broken body becomes null, so one is_object() test at the caller
// covers both bad JSON and JSON of the wrong shape, and Text finds nothing in it.
json Parse(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  return j.is_discarded() ? json() : j;
}

std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing field, a text or a number with a fraction gives 0, so a 0 in an entry may also mean
// that the service sent no usable value.
template <class T>
T Number(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<T>() : T{};
}

// Ids go into request paths: only the characters the service's ids are made of.
bool PlainId(const std::string& id) {
  if (id.empty() || id.size() > 100) return false;
  // The cast is needed because isalnum is undefined for negative values, which a plain char may
  // hold for bytes above 127.
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

LeaderboardEntry Entry(const json& j) {
  return {Number<std::int64_t>(j, "player"), Number<long>(j, "rank"), Text(j, "name"), Number<std::int64_t>(j, "score")};
}

}  // namespace

BackendGamesService::BackendGamesService(std::string base, std::filesystem::path identityFile)
    : base_(std::move(base)), identityFile_(std::move(identityFile)) {}

void BackendGamesService::Authenticate(Done done) { routines_.Start(SignIn(std::move(done))); }

// identity_ stays, so the next sign-in is for the same installation. The unlocked set belongs to
// the player and must go with the token, or reports after another sign-in could be answered from
// old knowledge.
void BackendGamesService::SignOut() {
  token_.clear();
  playerName_.clear();
  unlocked_.clear();
}

// Reports repeated every frame cost nothing once the service has said the achievement is
// unlocked: neither an unlock nor more steps would change anything there.
bool BackendGamesService::AnsweredLocally(const std::string& achievementId, Done& done) {
  // On a hit, done runs inside the caller's own call, not in a later routine step. On a miss, done
  // is left untouched, so the caller can still move it into the request.
  if (!IsAuthenticated() || !unlocked_.contains(achievementId)) return false;
  if (done) done(true);
  return true;
}

void BackendGamesService::UnlockAchievement(const std::string& achievementId, Done done) {
  if (AnsweredLocally(achievementId, done)) return;
  // The path is put together before the id is checked; Write checks the id and drops the report
  // before anything is sent.
  routines_.Start(Write(achievementId, "/v1/achievements/" + achievementId + "/unlock", "{}", true, std::move(done)));
}

void BackendGamesService::IncrementAchievement(const std::string& achievementId, int steps, Done done) {
  if (AnsweredLocally(achievementId, done)) return;
  // Steps are sent as an increment and no running total is kept here; only the service's answer
  // tells whether they completed the achievement.
  routines_.Start(Write(achievementId, "/v1/achievements/" + achievementId + "/increment",
                        json{{"steps", steps}}.dump(), true, std::move(done)));
}

void BackendGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
  routines_.Start(Write(leaderboardId, "/v1/leaderboards/" + leaderboardId + "/scores",
                        json{{"score", score}}.dump(), false, std::move(done)));
}

void BackendGamesService::LoadLeaderboard(const std::string& leaderboardId, int count,
                                          std::function<void(LeaderboardPage)> done) {
  routines_.Start(FetchLeaderboard(leaderboardId, count, std::move(done)));
}

void BackendGamesService::LoadAchievements(std::function<void(AchievementList)> done) {
  routines_.Start(FetchAchievements(std::move(done)));
}

// The unlocked list is loaded by a routine of its own, so done does not wait for it. A report made
// before it arrives simply goes to the service.
Routine BackendGamesService::SignIn(Done done) {
  bool ok = co_await SignInOnce();
  if (ok) routines_.Start(LearnUnlocked());
  if (done) done(ok);
}

// One sign-in with the installation's secret; on success the session token replaces the last.
RoutineOf<bool> BackendGamesService::SignInOnce() {
  // The identity is read once and then kept in memory. If that fails, identity_ stays empty and
  // the next sign-in tries again.
  if (!identity_) identity_ = InstallationIdentity::LoadOrCreate(identityFile_);
  if (!identity_) co_return false;
  WebRequest request = WebRequest::Post(
      base_ + "/v1/sign-in", json{{"installation", identity_->installation}, {"secret", identity_->secret}}.dump());
  if (!co_await request) {
    Log::Error("Games service sign-in failed: " + request.error());
    co_return false;
  }
  json answer = Parse(request.bytes());
  std::string token = Text(answer, "token");
  // An empty token would read as signed out, so such an answer counts as a failure. Up to here
  // token_ is unchanged: a failed sign-in leaves the previous session in place.
  if (token.empty()) {
    Log::Error("Games service sign-in failed: the answer holds no session");
    co_return false;
  }
  token_ = std::move(token);
  playerName_ = Text(answer, "name");
  co_return true;
}

// A request to the service. With `withToken`, a refused session is renewed once and the request
// sent again: sessions end after a day, or when the service's database was replaced.
RoutineOf<BackendGamesService::Answer> BackendGamesService::Call(std::string method, std::string path,
                                                                 std::string body, bool withToken) {
  // Runs at most twice. Example: the first request gets 401, SignInOnce succeeds, and the second
  // request is built anew with the new token; a 401 to that one is returned, since attempt is then
  // 1. Path and body are not moved into the request because the second round needs them again.
  for (int attempt = 0;; ++attempt) {
    WebRequest request = method == "POST" ? WebRequest::Post(base_ + path, body) : WebRequest::Get(base_ + path);
    // Without a session the request goes out bare, and a 401 to it is final: there was no token to
    // renew. That is how lists can be asked for with withToken while signed out.
    const bool sentToken = withToken && !token_.empty();
    if (sentToken) request.SetHeader("Authorization", "Bearer " + token_);
    Answer answer;
    answer.ok = co_await request;
    answer.status = request.status();
    answer.error = request.error();
    answer.body = request.bytes();
    if (answer.ok || answer.status != 401 || !sentToken || attempt > 0) co_return answer;
    // When the renewal fails, the caller gets the answer with the 401, not the error of the
    // sign-in.
    if (!co_await SignInOnce()) co_return answer;
  }
}

// The parameters are held by value because the routine outlives the call that started it.
Routine BackendGamesService::Write(std::string id, std::string path, std::string body, bool isAchievement,
                                   Done done) {
  if (!IsAuthenticated() || !PlainId(id)) {
    if (done) done(false);
    co_return;
  }
  Answer answer = co_await Call("POST", std::move(path), std::move(body), true);
  // An increment may succeed without completing the achievement, so the id is remembered only when
  // the answer says it is unlocked.
  if (answer.ok && isAchievement) {
    json j = Parse(answer.body);
    if (j.is_object() && j.value("unlocked", false)) unlocked_.insert(id);
  }
  if (done) done(answer.ok);
}

// What this player has unlocked already, so that repeated reports need no request.
Routine BackendGamesService::LearnUnlocked() {
  Answer answer = co_await Call("GET", "/v1/me/achievements", "", true);
  if (!answer.ok) co_return;
  json j = Parse(answer.body);
  // j is not const because its operator[] adds a null for a missing key, which then fails
  // is_array(). The object test must come first, since the operator throws on an array or a text.
  if (!j.is_object() || !j["achievements"].is_array()) co_return;
  for (const json& a : j["achievements"])
    if (a.is_object() && a.value("unlocked", false)) unlocked_.insert(Text(a, "id"));
}

Routine BackendGamesService::FetchLeaderboard(std::string leaderboardId, int count,
                                              std::function<void(LeaderboardPage)> done) {
  LeaderboardPage page;
  page.id = leaderboardId;
  if (!PlainId(leaderboardId)) {
    page.error = "no such leaderboard";
    done(std::move(page));
    co_return;
  }
  // The names are asked for only while none are known. A failure here does not end the load: the
  // page falls back to the id as its name, and the next load asks again.
  if (boardNames_.empty()) {
    Answer boards = co_await Call("GET", "/v1/leaderboards", "", false);
    json j = Parse(boards.body);
    if (boards.ok && j.is_object() && j["leaderboards"].is_array())
      for (const json& b : j["leaderboards"])
        if (b.is_object()) boardNames_[Text(b, "id")] = Text(b, "name");
  }
  // Out of range counts are bent to the limits, not refused: 0 asks for 1 entry and 500 for 100.
  count = std::clamp(count, 1, 100);
  Answer answer =
      co_await Call("GET", "/v1/leaderboards/" + leaderboardId + "?limit=" + std::to_string(count), "", true);
  json j = Parse(answer.body);
  if (!answer.ok || !j.is_object() || !j["entries"].is_array()) {
    // An answer that arrived but has the wrong shape carries no error text of its own, so it gets
    // one here.
    page.error = answer.ok ? "the service gave no leaderboard" : answer.error;
    done(std::move(page));
    co_return;
  }
  page.loaded = true;
  page.name = boardNames_.contains(leaderboardId) ? boardNames_[leaderboardId] : leaderboardId;
  page.total = Number<long>(j, "total");
  for (const json& e : j["entries"])
    if (e.is_object()) page.entries.push_back(Entry(e));
  // Without an object under "me", for example when the player has no score, page.player keeps its
  // default.
  if (j["me"].is_object()) page.player = Entry(j["me"]);
  done(std::move(page));
}

Routine BackendGamesService::FetchAchievements(std::function<void(AchievementList)> done) {
  AchievementList list;
  list.signedIn = IsAuthenticated();
  Answer answer = co_await Call("GET", list.signedIn ? "/v1/me/achievements" : "/v1/achievements", "", true);
  json j = Parse(answer.body);
  if (!answer.ok || !j.is_object() || !j["achievements"].is_array()) {
    list.error = answer.ok ? "the service gave no achievements" : answer.error;
    done(std::move(list));
    co_return;
  }
  list.loaded = true;
  // Runs parallel to list.achievements: both grow once for each object accepted below, so the same
  // index finds an achievement and its icon's address.
  std::vector<std::string> iconAddresses;
  for (const json& a : j["achievements"]) {
    if (!a.is_object()) continue;
    AchievementState state;
    state.id = Text(a, "id");
    state.name = Text(a, "name");
    state.description = Text(a, "description");
    state.totalSteps = Number<int>(a, "totalSteps");
    state.currentSteps = Number<int>(a, "currentSteps");
    state.unlocked = a.value("unlocked", false);
    if (state.unlocked) unlocked_.insert(state.id);
    list.achievements.push_back(std::move(state));
    iconAddresses.push_back(Text(a, "icon"));
  }
  // The icons come once a run, a few at a time: as many connections as a small server serves
  // at once, each used again for the next.
  std::vector<std::string> missing;
  for (const std::string& address : iconAddresses)
    if (!address.empty() && !icons_.contains(address)) {
      // The null entry marks the address as taken. It keeps an icon shared by two achievements, or
      // wanted by a second load running meanwhile, from being requested twice; that second load
      // may then hand out a null icon.
      icons_[address] = nullptr;
      missing.push_back(address);
    }
  WebLimits limits;
  limits.maxBodyBytes = kMaxIconBytes;
  // With 10 missing icons the batches are 0 to 3, 4 to 7, and 8 and 9. A batch is awaited to its
  // end before the next is started.
  for (std::size_t first = 0; first < missing.size(); first += kIconsAtOnce) {
    std::vector<WebRequest> batch;
    // Each request is sent before the first is awaited, so those of a batch run side by side.
    for (std::size_t i = first; i < std::min(missing.size(), first + kIconsAtOnce); ++i) {
      batch.push_back(WebRequest::Get(missing[i]));
      batch.back().SetLimits(limits);
      batch.back().Send();
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const std::string& address = missing[first + i];
      if (co_await batch[i])
        icons_[address] = std::make_shared<const std::vector<std::uint8_t>>(batch[i].bytes().begin(), batch[i].bytes().end());
      else
        icons_.erase(address);  // tried again at the next opening
    }
  }
  // done comes only after the last icon has loaded or failed. The lists share the cached bytes
  // through the pointer and do not copy them.
  for (std::size_t i = 0; i < list.achievements.size(); ++i)
    if (auto it = icons_.find(iconAddresses[i]); it != icons_.end()) list.achievements[i].icon = it->second;
  done(std::move(list));
}

}  // namespace vz
