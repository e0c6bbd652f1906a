#pragma once
// Seedable process-wide random numbers with the familiar engine's ranges: the int form
// excludes max, the float form includes it.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  /// [minInclusive, maxExclusive); returns min when max <= min.
  static int Range(int minInclusive, int maxExclusive);
  /// [minInclusive, maxInclusive]; the bounds may come in either order.
  static float Range(float minInclusive, float maxInclusive);
  /// [0, 1] inclusive.
  static float value();
};

}  // namespace engine
