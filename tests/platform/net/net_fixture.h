#pragma once

#include <gtest/gtest.h>

#include "platform/engine/service.h"
#include "platform/net/web_client.h"
#include "platform/net/web_request.h"
#include "tests/platform/net/local_server.h"

namespace vz::test {

// A web client installed for the test and a local server to talk to.
struct NetFixture : ::testing::Test {
  WebClient client;
  Service<WebClient>::Scope installed{client};
  LocalServer<> local;

  // Sends the request and waits, as a deterministic frame does, for its answer.
  WebRequest& Fetch(WebRequest& request) {
    request.Send();
    client.Pump(true);
    EXPECT_TRUE(request.done());
    return request;
  }
};

}  // namespace vz::test
