/*
 * Builds a request in a WebTransfer shared with the client's core, so the transfer can outlive a
 * request destroyed on its way. Headers, body and limits are filled in before Send; after it the
 * request reads the fields that Pump publishes, or cancels. client_ is weak and set by Send, so
 * before that, or once the core is gone, Cancel does nothing.
 */
#include "platform/net/web_request.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/service.h"
#include "platform/net/web_client.h"
#include "platform/net/web_transfer.h"

namespace vz {

WebRequest::WebRequest() : transfer_(std::make_shared<detail::WebTransfer>()) {}

WebRequest WebRequest::Get(std::string url) {
  WebRequest request;
  request.transfer_->url = std::move(url);
  return request;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string_view contentType) {
  WebRequest request;
  request.transfer_->method = "POST";
  request.transfer_->url = std::move(url);
  request.transfer_->body = std::move(body);
  request.SetHeader("Content-Type", contentType);
  return request;
}

WebRequest::WebRequest(WebRequest&&) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // The request being replaced may still be on its way, and its answer could no longer be read.
    Cancel();
    transfer_ = std::move(other.transfer_);
    client_ = std::move(other.client_);
    sent_ = other.sent_;
  }
  return *this;
}

WebRequest::~WebRequest() { Cancel(); }

void WebRequest::Cancel() {
  // Moving out of a request leaves transfer_ null, and its destructor still comes here.
  if (!transfer_ || transfer_->done) return;
  if (auto core = client_.lock()) detail::CancelTransfer(*core, transfer_);
}

void WebRequest::SetHeader(std::string_view name, std::string_view value) {
  // A line break would let a value smuggle in headers of its own.
  auto clean = [](std::string_view s) {
    std::string out(s);
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    return out;
  };
  transfer_->headers.push_back(clean(name) + ": " + clean(value));
}

void WebRequest::SetLimits(const WebLimits& limits) {
  transfer_->limits = limits;
  transfer_->limitsSet = true;
}

void WebRequest::SetLongLived(bool longLived) { transfer_->longLived = longLived; }

void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  WebClient* client = Service<WebClient>::Get();
  if (!client || !client->networkEnabled()) {
    // Done without reaching the worker, so it never counts as pending.
    transfer_->done = true;
    transfer_->error = client ? WebClient::kNetworkOffError : "No web client is running";
    return;
  }
  // Copied at send time: later changes to the client's limits leave this request alone.
  if (!transfer_->limitsSet) transfer_->limits = client->limits();
  client_ = client->core_;
  detail::SendTransfer(*client->core_, transfer_);
}

WaitForResult<bool> WebRequest::operator co_await() {
  Send();
  // Both callbacks hold `this`, so the request must stay in place while it is awaited. nullopt
  // means keep waiting; a failed request gives false.
  return {[this]() -> std::optional<bool> {
            if (!done()) return std::nullopt;
            return error().empty();
          },
          [this] { Cancel(); }};
}

bool WebRequest::done() const { return transfer_->done; }
const std::string& WebRequest::error() const { return transfer_->error; }
long WebRequest::status() const { return transfer_->status; }
const std::string& WebRequest::bytes() const { return transfer_->bytes; }

std::string WebRequest::ResponseHeader(std::string_view name) const {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Names were stored in lower case; of several headers with one name the first wins.
  for (const auto& [n, v] : transfer_->headersOut)
    if (n == lower) return v;
  return "";
}

}  // namespace vz
