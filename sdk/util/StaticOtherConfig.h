#pragma once
// Process-wide switches of the SDK layer.
#include <atomic>

namespace Palvo {

struct StaticOtherConfig {
  /// Gates PLVDebugger::LogDebug and LogWarning. Atomic: Java threads log through it too.
  static inline std::atomic<bool> IsDebugLog{true};
  /// Level at which the review prompt may appear on the first run; -1: never.
  static inline int FirstLoginPopLevel = -1;
  /// Level at which the review prompt may appear on later runs; -1: never.
  static inline int OtherLoginPopLevel = -1;
};

}  // namespace Palvo
