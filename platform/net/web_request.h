#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/routine.h"
#include "platform/net/web_limits.h"

namespace vz {

class WebClient;
namespace detail {
struct WebTransfer;
struct WebClientCore;
}  // namespace detail

// One HTTP(S) request, sent through the installed WebClient and answered between frames: a
// routine sends it and waits for it with `if (co_await request) Use(request.bytes());`.
// Destroying a request that is still on its way cancels it.
class WebRequest {
 public:
  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::string body, std::string_view contentType = "application/json");

  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  ~WebRequest();

  // Before Send: an extra request header, other limits than the client's, and whether this is a
  // long-lived request (a long poll) that deterministic frames do not wait for.
  void SetHeader(std::string_view name, std::string_view value);
  void SetLimits(const WebLimits& limits);
  void SetLongLived(bool longLived);

  // Hands the request to the installed client (once; later calls do nothing). Without a client,
  // or with the network off, it is done at once with an error.
  void Send();

  // Sends it (if not sent yet) and waits, a frame at a time, for its answer: true when it
  // succeeded (error() empty); the answer itself stays on the request. A routine that ends before
  // the answer came (its component destroyed or deactivated, the routine stopped, or another wait
  // of WaitForFirst first) cancels the request.
  WaitForResult<bool> operator co_await();

  bool done() const;
  // Empty on success; otherwise why the request failed: the transport's reason, or the status
  // line of an answer of 400 or more.
  const std::string& error() const;
  long status() const;               // the HTTP status of the answer, 0 when none came
  const std::string& bytes() const;  // the body of the answer (also of an error answer)
  // A header of the answer, by case-insensitive name; empty when absent.
  std::string ResponseHeader(std::string_view name) const;

 private:
  WebRequest();
  void Cancel();
  friend class WebClient;
  std::shared_ptr<detail::WebTransfer> transfer_;
  std::weak_ptr<detail::WebClientCore> client_;
  bool sent_ = false;
};

}  // namespace vz
