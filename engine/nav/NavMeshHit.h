#pragma once
// The answer of NavMesh::SamplePosition.
#include <glm/glm.hpp>

#include <limits>

namespace engine {

struct NavMeshHit {
  /// The nearest point on the mesh (unchanged source point when nothing was found).
  glm::vec3 position{0.0f};
  /// Distance from the source point to `position`; infinity when nothing was found.
  float distance = std::numeric_limits<float>::infinity();
  /// Area flags of the polygon that was found (1 << area).
  int mask = 0;
  bool hit = false;
};

}  // namespace engine
