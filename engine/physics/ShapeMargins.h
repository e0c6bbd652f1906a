#pragma once
// Internal to engine/physics: size limits shared by the shape builders.
#include <algorithm>

namespace engine::physics {

/// Shapes never get thinner than this (half extent or radius, in metres): Bullet needs volume.
constexpr float kMinimumExtent = 1e-3f;

/// Bullet's default collision margin is 0.04 m; a shape smaller than a few margins would be
/// rounded away, so its margin shrinks with it.
inline float MarginFor(float smallestHalfExtent) { return std::min(0.04f, 0.25f * smallestHalfExtent); }

}  // namespace engine::physics
