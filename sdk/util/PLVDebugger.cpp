/*
 * Filters the SDK layer's messages by a switch that is read anew on each call, so changing it
 * takes effect from the next line, and hands the rest to the engine's log.
 */
#include "sdk/util/PLVDebugger.h"

#include "engine/core/Log.h"
#include "sdk/util/StaticOtherConfig.h"

#include <string>

namespace Palvo {

void PLVDebugger::LogDebug(std::string_view content) {
  if (StaticOtherConfig::IsDebugLog) engine::Log::Info(content);
}

void PLVDebugger::LogWarning(std::string_view content) {
  if (StaticOtherConfig::IsDebugLog) engine::Log::Warning(content);
}

void PLVDebugger::LogError(std::string_view content) {
  engine::Log::Error("[Error] " + std::string(content));
}

void PLVDebugger::SetKinroLogger(bool _logEnable) { engine::Log::SetEnabled(_logEnable); }

}  // namespace Palvo
