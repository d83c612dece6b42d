#pragma once

#include <memory>
#include <string>

#include "backend/backend_options.h"

namespace vz::backend {

// The makers' backend: the probe, the sound downloads, the remote values, the content pictures,
// the games service and push, over HTTP on cpp-httplib. Embeddable: start it on a free port of
// 127.0.0.1, talk to it, stop it. The routes are listed in backend/README.md.
class BackendServer {
 public:
  // Opens the content folder and the database; throws std::runtime_error (naming the file or
  // the database fault) when either cannot be used.
  explicit BackendServer(BackendOptions options);
  ~BackendServer();  // stops
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Listens on host:port (port 0: a free one) on a thread of its own and returns the port;
  // throws std::runtime_error when it cannot bind.
  int Start(const std::string& host = "127.0.0.1", int port = 0);
  // Ends waiting polls, stops accepting, and returns once every request in progress is done.
  void Stop();
  int port() const;
  int waitingPolls() const;  // push polls waiting for a message now

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace vz::backend
