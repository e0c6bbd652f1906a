/*
 * Draws numbers from one process-wide Mersenne Twister whose fixed first seed makes runs
 * repeatable until InitState sets another. No lock guards it, so callers must not draw from two
 * threads at once.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(0x5eed1234u);
  return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes its upper bound, hence the - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // Draw in [0,1] inclusive (the 24-bit lattice includes both ends), then scale.
  const float unit = static_cast<float>(Generator()() % 16777217u) / 16777216.0f;
  return minInclusive + (maxInclusive - minInclusive) * unit;
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
