/*
 * Requests the probe page of the configured or default links host and passes the request's outcome
 * to the callback, if there is one.
 */
#include "online/internet_probe.h"

#include "content/download_links.h"
#include "platform/net/web_request.h"
#include "platform/storage/settings.h"

namespace vz {

Routine ProbeInternet(std::function<void(bool)> callback) {
  WebRequest request = WebRequest::Get(Settings::GetString("links.host", DownloadLinks::kDefaultHost) + "/probe");
  const bool connected = co_await request;
  if (callback) callback(connected);
}

}  // namespace vz
