#pragma once

#include <functional>
#include <memory>

#include "platform/net/web_limits.h"

namespace vz {

namespace detail {
struct WebClientCore;
}

// The app's web client: libcurl's multi interface on a worker thread of its own, so no frame ever
// waits on the network. Requests go through the installed one (Service<WebClient>). Answers are published on the main thread by Pump, between frames, so a
// request's state changes only there. Only http and https are spoken (also after a redirect, at
// most 5), TLS is verified against the system's certificates, proxies come from the usual
// environment variables.
class WebClient {
 public:
  // The fixed reason of every request while the network is off.
  static constexpr const char* kNetworkOffError = "Cannot connect to destination host: the network is off";

  WebClient();
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The limits of requests that bring none of their own.
  void SetLimits(const WebLimits& limits);
  WebLimits limits() const;

  // While off, every request fails at once with kNetworkOffError, and those on their way fail at
  // the next pump, as with an unplugged cable.
  void SetNetworkEnabled(bool enabled);
  bool networkEnabled() const;

  // Publishes the answers that have arrived. With waitForAll it first waits, in real time, for
  // the answer of every request sent so far that is not long-lived, so a run on the manual clock
  // sees each answer in the frame after its request on any machine.
  void Pump(bool waitForAll);
  // The same pump, holding the client weakly: for a frame hook that may outlive the client.
  std::function<void(bool waitForAll)> WeakPump() const;

  int pending() const;  // requests sent and not yet published

 private:
  friend class WebRequest;
  std::shared_ptr<detail::WebClientCore> core_;
};

}  // namespace vz
