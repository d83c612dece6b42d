/*
 * Answers the backend's HTTP requests: content files, remote configuration, house ads, player
 * accounts, leaderboards, achievements and push messages. Parts owns the loaded tables, the
 * storage, the services and the HTTP server, and registers the routes once while it is built. A
 * typical handler identifies the caller, takes from a rate limiter, checks the input, calls a
 * service and replies in JSON; it refuses by throwing ApiError, which the Route wrapper turns into
 * the answer. Handlers run at the same time on pool threads and share the one Parts. Start binds
 * the port and runs the accept loop on its own thread, and Stop ends that loop and joins it.
 */
#include "backend/backend_server.h"

#include <httplib.h>

#include <charconv>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/ad_table.h"
#include "backend/achievement_table.h"
#include "backend/api_error.h"
#include "backend/content_folder.h"
#include "backend/credentials.h"
#include "backend/games_store.h"
#include "backend/leaderboard_table.h"
#include "backend/player_accounts.h"
#include "backend/push_hub.h"
#include "backend/rate_limiter.h"
#include "backend/regular_file.h"
#include "backend/remote_config.h"
#include "backend/sql_database.h"

namespace vz::backend {

using nlohmann::json;
using httplib::Request;
using httplib::Response;

namespace {

// Invalid UTF-8 in a string, for example in a name a client sent, is replaced instead of making
// dump() throw in the middle of an answer.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

void ReplyJson(Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(Dump(body), "application/json");
}

// The body this sets also tells the error handler in Routes that a reason is already present.
void ReplyError(Response& res, int status, const std::string& reason) {
  ReplyJson(res, status, json{{"error", reason}});
}

// Extensions are compared as written, so "a.PNG" is not taken for a picture. An unknown one is
// sent as plain bytes, and the nosniff header of the content route keeps browsers from guessing a
// type.
std::string ContentType(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".gif") return "image/gif";
  if (ext == ".webp") return "image/webp";
  if (ext == ".mp3") return "audio/mpeg";
  if (ext == ".webm") return "video/webm";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// Far above any sound or picture of the content; a larger file is not served.
constexpr std::size_t kMaxServedFileBytes = 64u << 20;

// Parsing runs with exceptions off, so broken JSON comes back as discarded and gets the same 400
// as a valid array or number.
json ParseObject(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw ApiError(400, "the body must be a JSON object");
  return j;
}

// An absent optional field reads as an empty text, but a field present as null is refused as not a
// text. An empty text satisfies required; stricter rules are left to the callers.
std::string TextField(const json& body, const char* name, bool required) {
  auto it = body.find(name);
  if (it == body.end()) {
    if (required) throw ApiError(400, std::string(name) + " is required");
    return "";
  }
  if (!it->is_string()) throw ApiError(400, std::string(name) + " must be a text");
  return it->get<std::string>();
}

std::int64_t IntegerField(const json& body, const char* name) {
  auto it = body.find(name);
  // A number written as 5.0 is a floating-point value to the parser and is refused.
  if (it == body.end() || !it->is_number_integer()) throw ApiError(400, std::string(name) + " must be an integer");
  // The parser keeps non-negative integers as unsigned, so 9223372036854775808, one above
  // INT64_MAX, gets this far and would turn negative in the conversion below.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    throw ApiError(400, std::string(name) + " is too large");
  return it->get<std::int64_t>();
}

std::int64_t QueryInteger(const Request& req, const char* name, std::int64_t fallback, std::int64_t min,
                          std::int64_t max) {
  // The fallback is for an absent parameter. One that is present but empty, has trailing
  // characters or lies outside min to max is a 400; it is not clamped.
  if (!req.has_param(name)) return fallback;
  const std::string text = req.get_param_value(name);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw ApiError(400, std::string(name) + " must be an integer from " + std::to_string(min) + " to " +
                            std::to_string(max));
  return value;
}

// The token of "Authorization: Bearer <token>", or empty.
std::string Bearer(const Request& req) {
  const std::string header = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  // The scheme is matched exactly, with one space. A header without a token gives the same empty
  // result as no header at all.
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return "";
  return header.substr(prefix.size());
}

// A Host header fit to stand in an address: a name or address and a port, nothing else.
bool PlainHost(const std::string& host) {
  if (host.empty() || host.size() > 255) return false;
  // "localhost:8765" and "[::1]:8765" pass, while a slash, a space or a quote fails. The cast
  // matters because isalnum is undefined for negative char values.
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
      return false;
  return true;
}

}  // namespace

// Members are built in the order declared here, and later ones use earlier ones: the tables need
// content's root, store refers to the database, and accounts and push refer to store. Destruction
// runs in reverse, so a reference never outlives its target. Keep this order when adding a member.
struct BackendServer::Parts {
  BackendOptions options;
  ContentFolder content;
  LeaderboardTable leaderboards;
  AchievementTable achievements;
  AdTable ads;
  std::unique_ptr<SqlDatabase> database;
  GamesStore store;
  PlayerAccounts accounts;
  PushHub push;
  RemoteConfig remoteConfig;
  // Keys begin with a word for their kind, so a player, an installation and an address with the
  // same text after it have separate allowances.
  RateLimiter writes, addresses;
  httplib::Server http;
  std::thread listener;
  std::atomic<bool> listening{false};  // the listener thread has not returned yet
  // Start sets it before the listener thread exists, so handlers can read it without a lock.
  int port = 0;
  std::mutex logMutex;

  explicit Parts(BackendOptions o)
      : options(std::move(o)),
        content(options.content),
        leaderboards(LeaderboardTable::Load(content.root() / "leaderboards.json")),
        achievements(AchievementTable::Load(content.root() / "achievements.json")),
        ads(LoadAds(content.root() / "ads.json")),
        database(SqlDatabase::Open(options.database, options.databaseConnections)),
        store(*database),
        accounts(store, options.sessionSeconds),
        push(store, options.pushMaxWaiting),
        remoteConfig(content.root() / "remote-config.json", options.remoteConfigBurst,
                     options.remoteConfigIntervalSeconds, [this](const std::string& line) { Log(line); }),
        writes(options.writeBurst, options.writesPerSecond),
        addresses(options.addressBurst, options.addressPerSecond) {
    // The clock is filled in after the initializers have run, so no member's constructor may call
    // Now().
    if (!options.nowMs)
      options.nowMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
      };
    // Comes last, when the members that the handlers reach through this are all built.
    Routes();
  }

  std::int64_t Now() const { return options.nowMs(); }

  // A content folder made before the house ads has no ads.json: it serves no ads.
  static AdTable LoadAds(const std::filesystem::path& file) {
    // symlink_status does not follow links, so a dangling link counts as present and goes to Load,
    // as does a file whose status cannot be read. A missing file alone means no ads.
    std::error_code ignored;
    return std::filesystem::symlink_status(file, ignored).type() == std::filesystem::file_type::not_found
               ? AdTable{}
               : AdTable::Load(file);
  }

  void Log(const std::string& line) {
    // The callback is called without the mutex and from several pool threads at once, so it has to
    // do its own locking. The mutex keeps lines on standard error from mixing.
    if (options.log) return options.log(line);
    std::lock_guard lock(logMutex);
    std::cerr << line << '\n';
  }

  // What "{base}" stands for: the configured public address, else this request's Host.
  std::string Base(const Request& req) const {
    // Callers append paths that begin with a slash, so the configured address should not end in
    // one.
    if (!options.publicUrl.empty()) return options.publicUrl;
    std::string host = req.get_header_value("Host");
    // The Host header comes from the client and ends up inside links in the answer, so one with
    // unexpected characters is replaced by the local address and the bound port.
    if (!PlainHost(host)) host = "127.0.0.1:" + std::to_string(port);
    return "http://" + host;
  }

  void Limit(RateLimiter& limiter, const std::string& key) {
    // Take gives 0 when the request may go on, otherwise the seconds to wait: a 3 becomes a 429
    // with "Retry-After: 3".
    if (int wait = limiter.Take(key, Now())) throw ApiError(429, "too many requests", wait);
  }

  std::int64_t Player(const Request& req) { return accounts.Authenticate(Bearer(req), Now()); }

  // A write of a signed-in player: the token is checked first, then the player's rate.
  std::int64_t WritingPlayer(const Request& req) {
    // The rate key is the player's number, which is known only once the token has been resolved,
    // so new sessions do not bring a player a fresh allowance.
    std::int64_t player = Player(req);
    Limit(writes, "player " + std::to_string(player));
    return player;
  }

  // Turns a null from Find into a 404, so handlers can use the definition without a check of their
  // own.
  const LeaderboardDefinition& Board(const std::string& id) {
    const LeaderboardDefinition* board = leaderboards.Find(id);
    if (!board) throw ApiError(404, "no leaderboard " + id);
    return *board;
  }

  const AchievementDefinition& Achievement(const std::string& id) {
    const AchievementDefinition* a = achievements.Find(id);
    if (!a) throw ApiError(404, "no achievement " + id);
    return *a;
  }

  json AchievementJson(const Request& req, const AchievementDefinition& a) {
    json j{{"id", a.id}, {"name", a.name}, {"description", a.description}, {"totalSteps", a.totalSteps}};
    // The icon becomes a full address the client can fetch. An achievement without one keeps an
    // empty text, not a link to the bare content folder.
    j["icon"] = a.icon.empty() ? "" : Base(req) + "/content/" + a.icon;
    return j;
  }

  // An achievement that is not incremental reports 0 steps even when unlocked, because unlocking
  // it goes through the same step counter in the store and that count means nothing to a client.
  json ProgressJson(const AchievementDefinition& a, const GamesStore::Progress& p) {
    return json{{"id", a.id},
                {"totalSteps", a.totalSteps},
                {"currentSteps", a.incremental() ? p.steps : 0},
                {"unlocked", p.unlocked},
                {"newlyUnlocked", p.newlyUnlocked}};
  }

  // The store holds rank values, not scores; the board's Score() turns one back into the number
  // that clients post and see.
  json EntryJson(const LeaderboardDefinition& b, const GamesStore::Entry& e) {
    return json{{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", b.Score(e.rankValue)}};
  }

  // Wraps a route: refusals become their status and reason; a storage fault is 503 and is
  // logged without the request's contents.
  template <class Fn>
  httplib::Server::Handler Route(Fn fn) {
    // fn is copied into the handler, which outlives this call. Exceptions of other types pass
    // through to the exception handler set in Routes and become a 500.
    return [this, fn](const Request& req, Response& res) {
      try {
        fn(req, res);
      } catch (const ApiError& e) {
        if (e.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(e.retryAfterSeconds));
        ReplyError(res, e.status, e.what());
      } catch (const SqlError& e) {
        // The storage error's own text goes to the log, while the client gets a fixed sentence.
        Log(std::string("Storage failed on ") + req.method + " " + req.path + ": " + e.what());
        ReplyError(res, 503, "storage unavailable");
      }
    };
  }

  void Routes();
  void GamesRoutes();
  void PushRoutes();
};

void BackendServer::Parts::Routes() {
  // The server calls this when it starts listening and owns the queue it gets, hence the bare new.
  // Settings-file values reach this point without a range check, so 0 or 1 becomes 2 threads.
  http.new_task_queue = [n = options.threads] { return new httplib::ThreadPool(n < 2 ? 2 : n); };
  http.set_payload_max_length(options.maxBodyBytes);
  // The count is set so high that in practice the idle timeout on the next line ends a connection.
  http.set_keep_alive_max_count(100000);
  http.set_keep_alive_timeout(options.keepAliveSeconds);
  http.set_read_timeout(10);
  http.set_write_timeout(10);
  http.set_tcp_nodelay(true);
  http.set_exception_handler([this](const Request& req, Response& res, std::exception_ptr error) {
    std::string why = "unknown";
    // Rethrowing is the way to reach the text inside an exception_ptr. Something not derived from
    // std::exception stays "unknown".
    try {
      std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
      why = e.what();
    } catch (...) {
    }
    Log("Request failed: " + req.method + " " + req.path + ": " + why);
    ReplyError(res, 500, "internal error");
  });
  // Answers that cpp-httplib makes itself (no route, a body over the cap) get a reason too.
  http.set_error_handler([](const Request&, Response& res) {
    // This handler runs for every status from 400 up, including those from ReplyError, so without
    // this test the specific reasons would be overwritten by these general ones.
    if (!res.body.empty()) return;
    const char* reason = res.status == 404   ? "not found"
                         : res.status == 413 ? "request body too large"
                         : res.status == 405 ? "method not allowed"
                                             : "bad request";
    ReplyError(res, res.status, reason);
  });
  if (options.accessLog)
    http.set_logger([this](const Request& req, const Response& res) {
      // req.path does not include the query string, so parameters stay out of the log.
      Log(req.remote_addr + " " + req.method + " " + req.path + " " + std::to_string(res.status));
    });

  // Uses neither storage nor a limiter, so it answers even while the database is failing.
  http.Get("/probe", [](const Request&, Response& res) { res.status = 204; });

  http.Get("/uc", Route([this](const Request& req, Response& res) {
             if (req.get_param_value("export") != "download") throw ApiError(400, "export=download is required");
             auto sound = content.SoundFile(req.get_param_value("id"));
             if (!sound) throw ApiError(404, "no file of this id");
             // Gives nothing when the file cannot be read or is above 64 MiB (67,108,864 bytes).
             // The client sees the same 404 as for an unknown id.
             auto bytes = ReadRegularFile(sound->file, kMaxServedFileBytes);
             if (!bytes) throw ApiError(404, "no file of this id");
             res.set_header("Content-Disposition", "attachment; filename=\"voskozarn_" + sound->key + ".mp3\"");
             res.set_header("X-Content-Type-Options", "nosniff");
             // set_content would copy the file; the body takes it instead.
             res.body = std::move(*bytes);
             // Moving the body in by hand skips set_content, which would have set the type as
             // well.
             res.set_header("Content-Type", "audio/mpeg");
           }));

  // The pattern takes slashes too, so "/content/icons/a.png" hands "icons/a.png" to PublicFile,
  // which decides whether there is a file to serve.
  http.Get(R"(/content/(.*))", Route([this](const Request& req, Response& res) {
             auto file = content.PublicFile(req.matches[1].str());
             auto bytes = file ? ReadRegularFile(*file, kMaxServedFileBytes) : std::nullopt;
             if (!bytes) throw ApiError(404, "not found");
             res.set_header("X-Content-Type-Options", "nosniff");
             res.set_header("Cache-Control", "public, max-age=3600");
             res.body = std::move(*bytes);
             // file is known to be set here, because bytes has a value only when it was.
             res.set_header("Content-Type", ContentType(*file));
           }));

  http.Get("/v1/remote-config", Route([this](const Request& req, Response& res) {
             std::string installation = req.get_header_value("X-Installation-Id");
             // A valid installation id gets its own allowance. Without one the caller shares the
             // allowance of its network address, so a missing or malformed header does not get
             // round the limit.
             std::string who = PlayerAccounts::ValidInstallation(installation) ? "installation " + installation
                                                                              : "address " + req.remote_addr;
             RemoteConfig::Answer answer = remoteConfig.Fetch(who, Base(req), req.get_header_value("If-None-Match"), Now());
             res.set_header("ETag", answer.etag);
             // no-cache lets a client keep its copy but makes it ask again with the ETag before
             // each use.
             res.set_header("Cache-Control", "no-cache");
             res.status = answer.status;
             if (answer.status == 200) res.set_content(answer.body, "application/json");
           }));

  GamesRoutes();
  PushRoutes();
}

// The three routes that write for a player keep one order: token and rate, then the definition,
// then the body and its range, and the store last. A refusal therefore comes before anything is
// stored for that request.
void BackendServer::Parts::GamesRoutes() {
  // A house ad is the same for everyone: the request names only its unit, and nothing of who asks
  // is read or kept.
  http.Get(R"(/v1/ads/([^/]+))", Route([this](const Request& req, Response& res) {
             const AdUnitDefinition* ad = ads.Find(req.matches[1].str());
             if (!ad) throw ApiError(404, "no ad unit of this id");
             json j{{"unit", ad->id}, {"format", ad->format}, {"target", ad->target}};
             // Links are added just for the media the unit has, so a client must expect either key
             // to be missing. target is sent in every answer and may be empty.
             if (!ad->picture.empty()) j["picture"] = Base(req) + "/content/" + ad->picture;
             if (!ad->video.empty()) j["video"] = Base(req) + "/content/" + ad->video;
             res.set_header("Cache-Control", "no-store");
             ReplyJson(res, 200, j);
           }));

  http.Post("/v1/sign-in", Route([this](const Request& req, Response& res) {
              json body = ParseObject(req.body);
              std::string installation = TextField(body, "installation", true);
              // Counts against the address before the id is checked, so malformed ids use up the
              // allowance too.
              Limit(addresses, "address " + req.remote_addr);
              if (!PlayerAccounts::ValidInstallation(installation))
                throw ApiError(400, "installation must be 8 to 64 letters, digits, - or _");
              // Runs after the format check, so text of arbitrary length does not become a limiter
              // key.
              Limit(writes, "installation " + installation);
              // The fields are read while the arguments are evaluated, so a missing secret is a
              // 400 before SignIn is entered, though both allowances have been charged by then.
              PlayerAccounts::Session s =
                  accounts.SignIn(installation, TextField(body, "secret", true), TextField(body, "name", false), Now());
              ReplyJson(res, 200,
                        json{{"player", s.player},
                             {"name", s.name},
                             {"token", s.token},
                             {"expiresIn", s.expiresInSeconds},
                             {"created", s.created}});
            }));

  http.Get("/v1/me", Route([this](const Request& req, Response& res) {
             std::int64_t player = Player(req);
             // A player with no stored name gets an empty text, so the key is present in each
             // answer.
             ReplyJson(res, 200, json{{"player", player}, {"name", store.PlayerName(player).value_or("")}});
           }));

  // Needs no token. min, max and step let a client tell in advance which scores the post route
  // accepts.
  http.Get("/v1/leaderboards", Route([this](const Request&, Response& res) {
             json list = json::array();
             for (const auto& b : leaderboards.all())
               list.push_back(json{{"id", b.id},
                                   {"name", b.name},
                                   {"order", b.higherIsBetter ? "higher" : "lower"},
                                   {"min", b.min},
                                   {"max", b.max},
                                   {"step", b.step}});
             ReplyJson(res, 200, json{{"leaderboards", list}});
           }));

  http.Get(R"(/v1/leaderboards/([^/]+))", Route([this](const Request& req, Response& res) {
             const LeaderboardDefinition& board = Board(req.matches[1].str());
             std::int64_t limit = QueryInteger(req, "limit", 10, 1, 100);
             std::int64_t offset = QueryInteger(req, "offset", 0, 0, 1000000);
             std::optional<std::int64_t> player;
             // Reading a board without signing in is allowed. Once an Authorization header is sent
             // it goes through authentication, so a bad token is not quietly treated as an
             // anonymous reader.
             if (!req.get_header_value("Authorization").empty()) player = Player(req);
             GamesStore::Page page = store.LeaderboardPage(board.id, offset, limit, player);
             json entries = json::array();
             for (const auto& e : page.entries) entries.push_back(EntryJson(board, e));
             json body{{"leaderboard", board.id},
                       {"order", board.higherIsBetter ? "higher" : "lower"},
                       {"total", page.total},
                       {"entries", entries},
                       {"me", nullptr}};
             // me starts as null above, so the key is there for anonymous readers and for players
             // without an entry.
             if (page.me) body["me"] = EntryJson(board, *page.me);
             ReplyJson(res, 200, body);
           }));

  http.Post(R"(/v1/leaderboards/([^/]+)/scores)", Route([this](const Request& req, Response& res) {
              std::int64_t player = WritingPlayer(req);
              const LeaderboardDefinition& board = Board(req.matches[1].str());
              std::int64_t score = IntegerField(ParseObject(req.body), "score");
              // With min 0, max 100 and step 5, a score of 45 passes and 47 is refused because 47
              // % 5 leaves 2. The range is tested first, so the remainder is taken of a
              // non-negative difference; step must not be 0.
              if (score < board.min || score > board.max || (score - board.min) % board.step != 0)
                throw ApiError(422, "score " + std::to_string(score) + " is not a possible score of " + board.id +
                                        " (" + std::to_string(board.min) + " to " + std::to_string(board.max) +
                                        (board.step > 1 ? " in steps of " + std::to_string(board.step) : "") + ")");
              // Stored as a rank value so that the store need not know whether high or low wins.
              // The best value that comes back is turned into a score again before it is sent.
              GamesStore::Post post = store.PostScore(board.id, player, board.RankValue(score), Now());
              ReplyJson(res, 200, json{{"best", board.Score(post.best)}, {"improved", post.improved}});
            }));

  http.Get("/v1/achievements", Route([this](const Request& req, Response& res) {
             json list = json::array();
             for (const auto& a : achievements.all()) list.push_back(AchievementJson(req, a));
             ReplyJson(res, 200, json{{"achievements", list}});
           }));

  http.Get("/v1/me/achievements", Route([this](const Request& req, Response& res) {
             std::int64_t player = Player(req);
             std::map<std::string, GamesStore::AchievementState> states;
             // Indexed by id so that the loop below can follow the definitions: an achievement the
             // player has not touched still appears with 0 steps, and stored progress without a
             // definition is left out.
             for (auto& s : store.Achievements(player)) states[s.id] = s;
             json list = json::array();
             for (const auto& a : achievements.all()) {
               json j = AchievementJson(req, a);
               auto it = states.find(a.id);
               j["currentSteps"] = it != states.end() && a.incremental() ? it->second.steps : 0;
               j["unlocked"] = it != states.end() && it->second.unlockedAt.has_value();
               // The flag just set guards both dereferences, since it is true only when a state
               // was found and it has an unlock time.
               j["unlockedAt"] = j["unlocked"] ? json(*it->second.unlockedAt) : json(nullptr);
               list.push_back(j);
             }
             ReplyJson(res, 200, json{{"achievements", list}});
           }));

  http.Post(R"(/v1/achievements/([^/]+)/unlock)", Route([this](const Request& req, Response& res) {
              std::int64_t player = WritingPlayer(req);
              const AchievementDefinition& a = Achievement(req.matches[1].str());
              // Adds the full number of steps in one call, with the same number as the goal, so an
              // unlock reaches the goal even from zero.
              auto p = store.AddSteps(player, a.id, a.StepsToUnlock(), a.StepsToUnlock(), Now());
              ReplyJson(res, 200, ProgressJson(a, p));
            }));

  http.Post(R"(/v1/achievements/([^/]+)/increment)", Route([this](const Request& req, Response& res) {
              std::int64_t player = WritingPlayer(req);
              const AchievementDefinition& a = Achievement(req.matches[1].str());
              // Checked before the body is read, so a one-step achievement has to go through the
              // unlock route.
              if (!a.incremental()) throw ApiError(422, a.id + " is not an incremental achievement");
              std::int64_t steps = IntegerField(ParseObject(req.body), "steps");
              if (steps < 1 || steps > 1000000) throw ApiError(422, "steps must be from 1 to 1000000");
              // The goal is the definition's totalSteps. newlyUnlocked in the reply comes from the
              // store, so the handler need not compare counts before and after.
              auto p = store.AddSteps(player, a.id, steps, a.totalSteps, Now());
              ReplyJson(res, 200, ProgressJson(a, p));
            }));
}

void BackendServer::Parts::PushRoutes() {
  http.Post("/v1/push/register", Route([this](const Request& req, Response& res) {
              // Uses the same key as sign-in, so registrations and sign-ins from one address draw
              // on one allowance.
              Limit(addresses, "address " + req.remote_addr);
              PushHub::Registration r = push.Register(Now());
              ReplyJson(res, 200, json{{"token", r.token}, {"next", r.next}});
            }));

  http.Get("/v1/push/messages", Route([this](const Request& req, Response& res) {
             std::int64_t after = QueryInteger(req, "after", 0, 0, INT64_MAX);
             // The upper bound is an int option, so the cast cannot lose anything. With the
             // default of 25 a request for wait=30 is a 400, not a shorter wait.
             int wait = static_cast<int>(QueryInteger(req, "wait", 0, 0, options.pushMaxWaitSeconds));
             // The bearer token here goes to the push hub, not to the player accounts, so a poll
             // needs no sign-in. While it waits it occupies a pool thread.
             PushHub::Delivery d = push.Poll(Bearer(req), after, wait);
             json list = json::array();
             for (const auto& m : d.messages)
               list.push_back(json{{"id", m.id}, {"from", m.from}, {"title", m.title}, {"body", m.body}, {"sentAt", m.sentAt}});
             ReplyJson(res, 200, json{{"messages", list}, {"next", d.next}});
           }));

  http.Post("/v1/admin/push", Route([this](const Request& req, Response& res) {
              // This has to come first: a request without a token reads as empty and would match
              // an empty admin token in the comparison below.
              if (options.adminToken.empty()) throw ApiError(403, "admin requests are disabled on this backend");
              // Charged before the token is compared, so wrong tokens count as well. The "admin"
              // key keeps this allowance apart from the sign-ins of the same address.
              Limit(addresses, "admin " + req.remote_addr);
              // Hashes first, so the comparison's time says nothing of the token's length either.
              if (!Credentials::ConstantTimeEquals(Credentials::Hash(Bearer(req)), Credentials::Hash(options.adminToken)))
                throw ApiError(401, "a valid admin token is required");
              // The body is parsed after the token has been accepted, so other callers learn
              // nothing about its fields.
              json body = ParseObject(req.body);
              std::int64_t id = push.Send(TextField(body, "from", true), TextField(body, "title", true),
                                          TextField(body, "body", false), Now());
              ReplyJson(res, 201, json{{"id", id}});
            }));
}

// Tables are loaded and the database is opened here, before Start binds a port.
BackendServer::BackendServer(BackendOptions options) : parts_(std::make_unique<Parts>(std::move(options))) {}

// The listener's threads use Parts, so they must end before it goes; destroying a std::thread that
// is still joinable would also terminate the program.
BackendServer::~BackendServer() { Stop(); }

int BackendServer::Start(const std::string& host, int port) {
  Parts& p = *parts_;
  // A second call while running ignores its arguments and returns the port already bound.
  if (p.listener.joinable()) return p.port;
  if (port == 0) {
    // Port 0 asks the system for a free port, and the return value tells the caller which one it
    // got.
    p.port = p.http.bind_to_any_port(host);
  } else {
    p.port = p.http.bind_to_port(host, port) ? port : -1;
  }
  if (p.port <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  // Set before the thread starts. Were the thread to set it, a Stop right after Start could see
  // false, skip its wait and call stop() before the loop was running.
  p.listening = true;
  p.listener = std::thread([&p] {
    p.http.listen_after_bind();
    // Cleared even when the loop returns at once with a failure, so the wait in Stop ends although
    // is_running() never became true.
    p.listening = false;
  });
  return p.port;
}

void BackendServer::Stop() {
  Parts& p = *parts_;
  // Makes a repeated Stop, or one without a Start, do nothing; the destructor relies on this after
  // an explicit Stop.
  if (!p.listener.joinable()) return;
  // Comes before the join because waiting polls hold pool threads, and the listener does not
  // return until those threads are done.
  p.push.Shutdown();
  while (!p.http.is_running() && p.listening) std::this_thread::yield();  // stop() reaches only a running loop
  p.http.stop();
  // Can take as long as the requests still being served and the idle connections within their
  // keep-alive time.
  p.listener.join();
}

// 0 until Start has been called.
int BackendServer::port() const { return parts_->port; }
int BackendServer::waitingPolls() const { return parts_->push.waiting(); }

}  // namespace vz::backend
