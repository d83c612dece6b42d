/*
 * Logs an exception that escapes a routine by rethrowing it in place, so the failure ends that
 * routine and goes no further.
 */
#include "platform/engine/routine.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace vz::detail {

void PromiseBase::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed");
  }
}

}  // namespace vz::detail
