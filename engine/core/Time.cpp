/*
 * Writes the time scale into the engine instance's clock, and measures real time from a start
 * point of its own.
 */
#include "engine/core/Time.h"

#include "engine/core/EngineState.h"

#include <chrono>

namespace engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();
}

// NaN fails the comparison and so also becomes 0.
void Time::SetTimeScale(float scale) { EngineState::Get().clock.timeScale = scale > 0.0f ? scale : 0.0f; }

float Time::realtimeSinceStartup() {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_start).count();
}

}  // namespace engine
