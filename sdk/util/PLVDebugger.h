#pragma once
// The SDK layer's logger: debug and warning lines only while StaticOtherConfig::IsDebugLog
// is on; error lines always, prefixed "[Error] ".
#include <string_view>

namespace Palvo {

class PLVDebugger {
 public:
  static void LogDebug(std::string_view content);
  static void LogWarning(std::string_view content);
  static void LogError(std::string_view content);
  /// Switches the engine's whole log output (every message of the process) on or off.
  static void SetKinroLogger(bool _logEnable);
};

}  // namespace Palvo
