#pragma once
// Fixed texts of the SDK layer.

namespace Palvo {

struct PLVStringPlayerPrefs {
  /// Prefix of every preference key written by PLVUtils.
  static constexpr const char* PALVO_PREFIX = "Palvo_";
};

/// Room for further fixed texts; none yet.
struct PLVStringConst {};

}  // namespace Palvo
