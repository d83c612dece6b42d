/*
 * Fetches key to text values from one address, keeps them on disk and serves them in two stages. A
 * fetch fills only fetched_; Activate copies that to active_, which GetValue reads before the
 * defaults. CheckAndFixDependencies must succeed first, because it loads the store and the
 * installation id, and until then each fetch faults. Operations return a task that a routine
 * finishes later, so the owner has to step the host for them to end. The state of the last fetch
 * is gathered in info_, which Info hands out as a copy.
 */
#include "platform/services/backend_remote_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/engine/time.h"
#include "platform/net/web_client.h"
#include "platform/net/web_request.h"
#include "platform/services/installation_identity.h"
#include "platform/storage/atomic_file.h"

namespace vz {
namespace {

using nlohmann::json;

// Used when the server throttles without a usable number of seconds.
constexpr int kDefaultRetryAfterSeconds = 60;
// A day at most, so that one huge value from the server cannot stop fetching for good.
constexpr int kMaxRetryAfterSeconds = 24 * 60 * 60;

// Resumes at the next step of the host, so a task never ends inside the call that started it.
struct NextStep {
  auto operator co_await() const {
    return detail::WaitAwaiter{[] { return true; }};
  }
};

// The id is sent as a request header, so a stored one is accepted only within this length and
// these characters.
bool InstallationId(const std::string& text) {
  return text.size() >= 8 && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
         });
}

// The deepest nesting of objects and arrays, counted outside strings, without parsing: a
// document too deep is refused before any parser recurses into it.
int NestingDepth(const std::string& text) {
  // Example: {"a":["}"]} gives 2, because the brace inside the string is not counted. Stray
  // closers can take the count below zero, but the parser rejects such a text at the first of
  // them.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets after it stay uncounted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// All or nothing: the values are gathered in a local map, and one value that is not a text leaves
// the caller's map as it was.
bool TextValues(const json& j, std::map<std::string, std::string>& values) {
  if (!j.is_object()) return false;
  std::map<std::string, std::string> read;
  for (auto& [key, value] : j.items()) {
    if (!value.is_string()) return false;
    read[key] = value.get<std::string>();
  }
  values = std::move(read);
  return true;
}

// The whole header must be a positive number. "120" gives 120 and "100000" gives 86400, while an
// empty header, "12.5", a date, a negative number or one too large for an int gives the default of
// 60.
int RetryAfterSeconds(const std::string& header) {
  int seconds = 0;
  auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), seconds);
  if (ec != std::errc() || end != header.data() + header.size() || seconds <= 0) return kDefaultRetryAfterSeconds;
  return std::min(seconds, kMaxRetryAfterSeconds);
}

// Only a view: the text must outlive its use. In SaveStore the temporary from dump() lives until
// the write has returned.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

BackendRemoteConfig::BackendRemoteConfig(std::string address, std::filesystem::path storeFile,
                                         std::function<DateTime()> now)
    : address_(std::move(address)), storeFile_(std::move(storeFile)), now_(std::move(now)) {
  // The clock can be passed in, which lets a caller control cache age and throttling; without one,
  // local time is used.
  if (!now_) now_ = [] { return Time::LocalNow(); };
}

// Returns the reason for a refusal, or an empty text on success; values changes only on success.
// The length and the depth are checked before parsing, so the parser never sees an oversized or
// too deeply nested document.
std::string BackendRemoteConfig::ReadDocument(const std::string& text, std::map<std::string, std::string>& values) {
  if (text.size() > kMaxBytes) return "the document is longer than " + std::to_string(kMaxBytes) + " bytes";
  if (NestingDepth(text) > kMaxDepth) return "the document nests deeper than " + std::to_string(kMaxDepth) + " levels";
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return "the document is not JSON";
  if (!j.is_object()) return "the document is not an object of key to text";
  if (!TextValues(j, values)) return "the document holds a value that is not a text";
  return {};
}

// --- The store in the data folder ----------------------------------------------------------

bool BackendRemoteConfig::LoadStore() {
  // Succeeds with the stored state, or with a new installation id when the file is missing or
  // could be moved aside. It fails when an unusable file cannot be moved or no id can be made.
  ReadProblem problem = ReadProblem::None;
  // The file holds two sets of values, active and fetched, so its limit lies above that of a
  // single document.
  auto bytes = ReadWholeFile(storeFile_, 4 * kMaxBytes, Links::Refuse, &problem);
  if (bytes) {
    json j = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_object() && j.contains("installation") && j["installation"].is_string() &&
        InstallationId(j["installation"].get<std::string>()) && j.contains("active") && TextValues(j["active"], active_) &&
        j.contains("fetched") && TextValues(j["fetched"], fetched_)) {
      installation_ = j["installation"].get<std::string>();
      if (j.contains("etag") && j["etag"].is_string()) fetchedEtag_ = j["etag"].get<std::string>();
      if (j.contains("fetchedNewer") && j["fetchedNewer"].is_boolean()) fetchedNewer_ = j["fetchedNewer"].get<bool>();
      if (j.contains("fetchTime") && j["fetchTime"].is_number_integer())
        info_.fetchTime = DateTime::FromSeconds(j["fetchTime"].get<std::int64_t>());
      return true;
    }
    // active_ may have been filled before fetched_ or an earlier test of the same condition
    // failed, so both are emptied to leave no half of a damaged store behind.
    active_.clear();
    fetched_.clear();
  }
  if (problem != ReadProblem::Missing) {
    // Kept for whoever wants to look at it; the values come again at the next fetch.
    std::filesystem::path aside = storeFile_;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(storeFile_, aside, ec);
    Log::Error("The remote values' store " + storeFile_.string() + " is " +
               (bytes ? std::string("damaged") : std::string(Describe(problem))) +
               (ec ? "; it cannot be moved aside (" + ec.message() + ")" : "; it is kept as " + aside.filename().string()));
    // Stopping here also keeps the caller from saving, so the file that could not be moved is not
    // overwritten.
    if (ec) return false;
  }
  installation_ = RandomHex(16);
  if (installation_.empty()) {
    Log::Error("No random bytes for the remote values' installation id");
    return false;
  }
  return true;
}

bool BackendRemoteConfig::SaveStore() {
  // The end of a throttle and the last failure are not stored, so they hold for this run only. The
  // tag is stored beside the fetched values it belongs to.
  json j = {{"installation", installation_}, {"active", active_},    {"fetched", fetched_},
            {"etag", fetchedEtag_},          {"fetchedNewer", fetchedNewer_}};
  if (info_.fetchTime) j["fetchTime"] = info_.fetchTime->ToSeconds();
  std::error_code error;
  if (WriteFileAtomically(storeFile_, Bytes(j.dump()), &error)) return true;
  Log::Error("The remote values cannot be kept in " + storeFile_.string() + " (" + error.message() + ")");
  return false;
}

// --- The operations ------------------------------------------------------------------------

void BackendRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  // The store must be readable and writable now, or activated values would not outlive the run.
  started_ = LoadStore() && SaveStore();
  const DependencyStatus status = started_ ? DependencyStatus::Available : DependencyStatus::UnavailableStore;
  // The continuation is attached before the routine starts, so it cannot miss the end of the task.
  // The routine holds its own reference, which keeps the task alive after this call returns.
  auto task = std::make_shared<RemoteConfigTask>();
  task->ContinueWithOnMainThread([done = std::move(done), status](const RemoteConfigTask&) {
    if (done) done(status);
  });
  routines_.Start(FinishLater(task));
}

RemoteConfigTaskRef BackendRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) {
  // Replaces the whole earlier set and takes effect at once, before the task ends. Defaults are
  // not stored, so they must be set again in each run.
  defaults_ = defaults;
  auto task = std::make_shared<RemoteConfigTask>();
  routines_.Start(FinishLater(task));
  return task;
}

RemoteConfigTaskRef BackendRemoteConfig::Fetch(double cacheExpirationSeconds) {
  auto task = std::make_shared<RemoteConfigTask>();
  routines_.Start(RunFetch(task, cacheExpirationSeconds));
  return task;
}

RemoteConfigTaskRef BackendRemoteConfig::Activate() {
  // fetched_ is copied, not moved, because a later 304 refers to it and its tag. With nothing
  // newer the task still completes, and the active values stay.
  if (fetchedNewer_) {
    active_ = fetched_;
    fetchedNewer_ = false;
    SaveStore();  // on failure the values are active for this run; the log says why
  }
  auto task = std::make_shared<RemoteConfigTask>();
  routines_.Start(FinishLater(task));
  return task;
}

// An activated value wins over a default even when it is empty. An unknown key also gives an empty
// text, so the two cannot be told apart here.
std::string BackendRemoteConfig::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

ConfigInfo BackendRemoteConfig::Info() const {
  ConfigInfo info = info_;
  // Pending is laid over the copy only, so info_ keeps the result of the last fetch that ended.
  if (fetching_ > 0) info.lastFetchStatus = LastFetchStatus::Pending;
  return info;
}

Routine BackendRemoteConfig::FinishLater(RemoteConfigTaskRef task) {
  co_await NextStep{};
  task->Finish(RemoteConfigTask::State::Completed);
}

// fetchTime is left alone: a failure does not make the values of the last success any older or
// newer.
void BackendRemoteConfig::Fail(FetchFailureReason reason, std::string why) {
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = reason;
  info_.lastFailure = std::move(why);
}

Routine BackendRemoteConfig::RunFetch(RemoteConfigTaskRef task, double cacheExpirationSeconds) {
  using State = RemoteConfigTask::State;
  // Under way until it ends; its continuations already see it ended.
  ++fetching_;
  // The count drops before the task is finished, so a continuation that calls Info() sees the
  // result and not Pending, unless another fetch is still running. Each way out has to call this
  // once, or Info() would stay at Pending.
  auto end = [this, task](State state) {
    --fetching_;
    task->Finish(state, state == State::Faulted ? info_.lastFailure : std::string());
  };

  const std::int64_t now = now_().ToSeconds();
  if (!started_) {
    co_await NextStep{};
    Fail(FetchFailureReason::Error, "the client has not started");
    co_return end(State::Faulted);
  }
  // With a fetch at 1000 and an expiration of 3600, a call at 2000 ends here without a request,
  // and one at 4600 goes on. An expiration of 0 always goes on. This test stands before the
  // throttle, so values still fresh count as a success even while throttled.
  if (cacheExpirationSeconds > 0 && info_.fetchTime && now - info_.fetchTime->ToSeconds() < cacheExpirationSeconds) {
    co_await NextStep{};
    info_.lastFetchStatus = LastFetchStatus::Success;
    co_return end(State::Completed);
  }
  if (now < info_.throttledEndTime.ToSeconds()) {
    // The server said when to come back; asking earlier would only be refused again.
    co_await NextStep{};
    Fail(FetchFailureReason::Throttled, "throttled");
    // Being throttled completes the task and does not fault it; the caller learns of it from
    // Info().
    co_return end(State::Completed);
  }

  WebRequest request = WebRequest::Get(address_);
  request.SetHeader("X-Installation-Id", installation_);
  // Lets the server answer 304 without a body when the values last fetched are still current.
  if (!fetchedEtag_.empty()) request.SetHeader("If-None-Match", fetchedEtag_);
  WebLimits limits = Service<WebClient>::Get() ? Service<WebClient>::Get()->limits() : WebLimits{};
  // The client's own limits stay in force; the body limit is only ever lowered, to the longest
  // document ReadDocument accepts.
  limits.maxBodyBytes = std::min(limits.maxBodyBytes, kMaxBytes);
  request.SetLimits(limits);
  const bool answered = co_await request;

  // Tested before the general failure, so that a 429 is recorded as a throttle and not as an
  // error. The clock is read again because the request itself took time: a wait of 120 counts from
  // the answer.
  if (request.status() == 429) {
    const int wait = RetryAfterSeconds(request.ResponseHeader("Retry-After"));
    info_.throttledEndTime = DateTime::FromSeconds(now_().ToSeconds() + wait);
    Fail(FetchFailureReason::Throttled, "throttled for " + std::to_string(wait) + " s");
    co_return end(State::Completed);
  }
  if (!answered) {
    Fail(FetchFailureReason::Error, request.error());
    Log::Error("The remote values could not be fetched: " + request.error());
    co_return end(State::Faulted);
  }
  // A 304 keeps the values, the tag and the newer mark, yet goes on below, where the new fetch
  // time restarts the cache age.
  if (request.status() != 304) {
    std::map<std::string, std::string> values;
    if (std::string why = ReadDocument(request.bytes(), values); !why.empty()) {
      Fail(FetchFailureReason::Error, why);
      Log::Error("The remote values were refused: " + why);
      co_return end(State::Faulted);
    }
    fetched_ = std::move(values);
    // The tag is replaced together with the values and only after they were accepted; a tag kept
    // from a refused document would make later 304 answers confirm values that are not held.
    fetchedEtag_ = request.ResponseHeader("ETag");
    fetchedNewer_ = true;
  }
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.lastFailure.clear();
  info_.fetchTime = now_();
  // Saved with the newer mark set, so values fetched but not yet activated can still be activated
  // in the next run. A failed save is logged and does not fail the fetch.
  SaveStore();
  end(State::Completed);
}

}  // namespace vz
