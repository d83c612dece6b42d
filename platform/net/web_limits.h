#pragma once

#include <cstddef>

namespace vz {

// What a web request may take: a server that is slow, silent or sends too much fails the request
// instead of holding the app.
struct WebLimits {
  double connectTimeoutSeconds = 10;
  double totalTimeoutSeconds = 30;
  std::size_t maxBodyBytes = 32u * 1024 * 1024;
};

}  // namespace vz
