/*
 * Reports elapsed real seconds from a steady clock, unaffected by system clock changes.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();
}

float Time::realtimeSinceStartup() {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_start).count();
}

}  // namespace engine
