#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/web_limits.h"

namespace vz::detail {

// One request as the client's worker sees it. The request fields are fixed before it is handed
// to the worker; the received fields belong to the worker until it hands the transfer back; the
// result fields belong to the main thread and change only when the client publishes.
struct WebTransfer {
  // The request.
  std::string method = "GET";
  std::string url;
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
  WebLimits limits;
  bool limitsSet = false;
  bool longLived = false;

  // Received on the worker.
  std::string received;
  std::string statusLine;
  std::vector<std::pair<std::string, std::string>> receivedHeaders;  // names in lower case
  bool overLimit = false;
  std::string failure;  // empty while nothing failed
  long statusCode = 0;

  // The result, seen by the request's owner.
  bool done = false;
  std::string error;
  long status = 0;
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> headersOut;
};

}  // namespace vz::detail

namespace vz::detail {

struct WebClientCore;
void SendTransfer(WebClientCore& core, const std::shared_ptr<WebTransfer>& transfer);
// Stops a transfer that its request no longer wants; safe whatever state it is in.
void CancelTransfer(WebClientCore& core, const std::shared_ptr<WebTransfer>& transfer);

}  // namespace vz::detail
