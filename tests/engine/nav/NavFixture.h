#pragma once
// The navigation fixture: a 20 x 20 floor centred on the origin with a 4 x 4 x 2 block in its
// middle, baked for the default agent (radius 0.5, height 2).
#include "tests/engine/core/EngineFixture.h"

#include "engine/nav/NavMesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace navtest {

inline constexpr float kHalfFloor = 10.0f;
inline constexpr float kHalfBlock = 2.0f;

inline std::vector<engine::NavMeshBuildSource> FloorWithBlock() {
  return {engine::NavMeshBuildSource::Quad({0, 0, 0}, 2 * kHalfFloor, 2 * kHalfFloor),
          engine::NavMeshBuildSource::Box({0, 1, 0}, {2 * kHalfBlock, 2, 2 * kHalfBlock})};
}

/// True when (x, z) lies inside the block grown by `margin` on every side.
inline bool InsideBlock(const glm::vec3& p, float margin = 0.0f) {
  return std::abs(p.x) < kHalfBlock + margin && std::abs(p.z) < kHalfBlock + margin;
}

/// True when the segment a-b crosses the block's square (seen from above).
inline bool SegmentCrossesBlock(const glm::vec3& a, const glm::vec3& b) {
  for (int i = 0; i <= 100; ++i) {
    const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 100.0f);
    if (InsideBlock(p)) return true;
  }
  return false;
}

inline float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

}  // namespace navtest

// An engine test with the fixture mesh baked.
class NavTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(engine::NavMesh::Bake(navtest::FloorWithBlock()));
  }
};
