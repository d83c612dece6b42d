/*
 * Runs HTTP transfers with libcurl on one worker thread and hands the results to the main thread.
 * Send and Cancel put transfers into lists under the mutex and wake the worker; Run starts, stops
 * and drives them, then moves ended ones to `finished`, from which Pump publishes them. A
 * transfer's working fields belong to the worker until it is in `finished`; its published fields
 * and `pending` belong to the main thread. `awaited` must go down once for each transfer counted
 * in it, answered or dropped, or a waiting Pump never returns.
 */
#include "platform/net/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/web_transfer.h"

namespace vz {
namespace detail {

namespace {

using TransferList = std::vector<std::shared_ptr<WebTransfer>>;

std::string Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string TooLarge(std::size_t limit) {
  return "Response body is larger than the limit of " + std::to_string(limit) + " bytes";
}

// A running transfer: the curl handle and what curl needs to stay alive beside it.
struct Running {
  std::shared_ptr<WebTransfer> transfer;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Running() {
    // The easy handle still points at the header list, so it is freed first; by then it must be
    // off the multi handle.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<WebTransfer*>(user);
  std::size_t n = size * count;
  // Checked as the bytes come, so a server that sends no length (or a false one) is cut off as
  // soon as it passes the limit.
  if (t.received.size() + n > t.limits.maxBodyBytes) {
    // Tells this abort from other write errors, which curl reports with the same code, so that
    // Failure can name the limit. A body of exactly the limit passes.
    t.overLimit = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t.received.append(data, n);
  return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<WebTransfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {  // a new answer (after a redirect or an interim 100)
    t.statusLine = Trim(line);
    t.receivedHeaders.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string name = Trim(line.substr(0, colon));
    // Stored in lower case, which lets ResponseHeader compare names exactly.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    t.receivedHeaders.emplace_back(std::move(name), Trim(line.substr(colon + 1)));
  }
  return size * count;
}

}  // namespace

struct WebClientCore {
  CURLM* multi = nullptr;
  std::thread worker;

  std::mutex mutex;
  std::condition_variable answered;
  TransferList incoming;   // main thread -> worker
  TransferList cancelled;  // main thread -> worker
  TransferList finished;   // worker -> main thread
  int awaited = 0;         // handed to the worker, not long-lived, not yet back
  bool stop = false;
  bool online = true;

  // Main thread only.
  WebLimits limits;
  int pending = 0;

  // Worker only.
  std::unordered_map<WebTransfer*, std::unique_ptr<Running>> running;

  WebClientCore() {
    static std::once_flag global;
    // curl's global set-up must come before its other calls, and once per process however many
    // cores are made.
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
    worker = std::thread([this] { Run(); });
  }

  ~WebClientCore() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    // The worker has been joined, so this thread may touch `running`. Easy handles leave the multi
    // handle before they are freed, and the multi handle goes last.
    for (auto& [t, r] : running) curl_multi_remove_handle(multi, r->easy);
    running.clear();
    curl_multi_cleanup(multi);
  }

  void Send(const std::shared_ptr<WebTransfer>& t) {
    ++pending;
    {
      std::lock_guard lock(mutex);
      incoming.push_back(t);
      // Counted under the same lock as the push, so a waiting Pump cannot miss it. longLived is
      // read again when the transfer comes back and must not change in between.
      if (!t->longLived) ++awaited;
    }
    curl_multi_wakeup(multi);
  }

  void Cancel(const std::shared_ptr<WebTransfer>& t) {
    if (t->done) return;
    t->done = true;  // never published now
    t->error = "Cancelled";
    --pending;
    {
      std::lock_guard lock(mutex);
      // The worker may still be using the transfer, so it is only asked to stop; the shared
      // pointer keeps the transfer alive meanwhile.
      cancelled.push_back(t);
    }
    curl_multi_wakeup(multi);
  }

  void Pump(bool waitForAll) {
    TransferList answers;
    {
      std::unique_lock lock(mutex);
      if (waitForAll) answered.wait(lock, [this] { return awaited == 0; });
      // Only the swap needs the lock: the worker no longer touches a transfer it has put in
      // `finished`.
      answers.swap(finished);
    }
    for (auto& t : answers) {
      if (t->done) continue;  // cancelled after its answer came
      t->done = true;
      t->error = std::move(t->failure);
      t->status = t->statusCode;
      t->bytes = std::move(t->received);
      t->headersOut = std::move(t->receivedHeaders);
      --pending;
    }
  }

  // ---- the worker

  void Run() {
    TransferList starting, stopping, back;
    for (;;) {
      bool off;
      {
        std::lock_guard lock(mutex);
        if (stop) return;
        starting.swap(incoming);
        stopping.swap(cancelled);
        off = !online;
      }
      int dropped = 0;
      // Starts come before stops, so a transfer sent and cancelled between two rounds is found in
      // `running` and removed rather than left to run.
      for (auto& t : starting) Start(t, back);
      starting.clear();
      for (auto& t : stopping)
        if (auto it = running.find(t.get()); it != running.end()) {
          curl_multi_remove_handle(multi, it->second->easy);
          if (!t->longLived) ++dropped;
          running.erase(it);
        }
      stopping.clear();
      if (off)
        while (!running.empty()) {
          // A part of a body is dropped first; Finish then erases the entry, which is what ends
          // the loop.
          running.begin()->second->transfer->received.clear();
          Finish(*running.begin()->second, WebClient::kNetworkOffError, back);
        }

      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Running* r = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &r);
        // Failure reads the result before Finish removes the handle, since removing it makes the
        // message invalid.
        if (r) Finish(*r, Failure(*r, message->data.result), back);
      }

      // Dropped transfers alone must also wake a waiting Pump, as they may bring `awaited` to
      // zero.
      if (!back.empty() || dropped) {
        std::lock_guard lock(mutex);
        for (auto& t : back) {
          if (!t->longLived) --awaited;
          finished.push_back(std::move(t));
        }
        awaited -= dropped;
        answered.notify_all();
      }
      back.clear();
      // Sleeps until there is network activity, a wakeup comes or a second has passed. A wakeup
      // sent before the poll began still ends it at once.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void Start(const std::shared_ptr<WebTransfer>& t, TransferList& back) {
    auto r = std::make_unique<Running>();
    r->transfer = t;
    r->easy = curl_easy_init();
    if (!r->easy) {
      t->failure = "Cannot start the request";
      back.push_back(t);
      return;
    }
    CURL* e = r->easy;
    const WebLimits& l = t->limits;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(l.connectTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(l.totalTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "VoskoZarn/0.1");
    // curl keeps the address of this buffer, and of r itself below, so Running lives on the heap
    // and stays put when its owner moves into the map.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    for (const std::string& h : t->headers) r->headers = curl_slist_append(r->headers, h.c_str());
    if (r->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headers);
    if (t->method == "POST") {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
      // curl does not copy the body; the transfer held by Running keeps it alive. The size is
      // given separately, so a zero byte does not cut the body short.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      t->failure = "Cannot start the request";
      back.push_back(t);
      return;
    }
    running.emplace(t.get(), std::move(r));
  }

  static std::string Failure(Running& r, CURLcode code) {
    WebTransfer& t = *r.transfer;
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &t.statusCode);
    if (code == CURLE_OK) {
      // An answer of 400 or more is a failure but keeps its body: a 404 gives its status line, or
      // "HTTP 404" if none was seen.
      if (t.statusCode < 400) return "";
      return t.statusLine.empty() ? "HTTP " + std::to_string(t.statusCode) : t.statusLine;
    }
    t.received.clear();  // a part of a body is no answer
    if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) return TooLarge(t.limits.maxBodyBytes);
    return r.errorText[0] ? std::string(r.errorText) : std::string(curl_easy_strerror(code));
  }

  void Finish(Running& r, std::string failure, TransferList& back) {
    // Copied first, because erasing the entry destroys r along with its own pointer.
    std::shared_ptr<WebTransfer> t = r.transfer;
    t->failure = std::move(failure);
    curl_multi_remove_handle(multi, r.easy);
    running.erase(t.get());
    back.push_back(std::move(t));
  }
};

void SendTransfer(WebClientCore& core, const std::shared_ptr<WebTransfer>& transfer) { core.Send(transfer); }
void CancelTransfer(WebClientCore& core, const std::shared_ptr<WebTransfer>& transfer) { core.Cancel(transfer); }

}  // namespace detail

WebClient::WebClient() : core_(std::make_shared<detail::WebClientCore>()) {}

WebClient::~WebClient() = default;

void WebClient::SetLimits(const WebLimits& limits) { core_->limits = limits; }
WebLimits WebClient::limits() const { return core_->limits; }

void WebClient::SetNetworkEnabled(bool enabled) {
  {
    std::lock_guard lock(core_->mutex);
    core_->online = enabled;
  }
  // Without the wakeup the worker could sleep for up to a second before it saw the change.
  curl_multi_wakeup(core_->multi);
}

bool WebClient::networkEnabled() const {
  std::lock_guard lock(core_->mutex);
  return core_->online;
}

void WebClient::Pump(bool waitForAll) { core_->Pump(waitForAll); }

std::function<void(bool)> WebClient::WeakPump() const {
  return [weak = std::weak_ptr<detail::WebClientCore>(core_)](bool waitForAll) {
    // The locked pointer keeps the core alive for the whole pump; once the core is gone the call
    // does nothing.
    if (auto core = weak.lock()) core->Pump(waitForAll);
  };
}

int WebClient::pending() const { return core_->pending; }

}  // namespace vz
