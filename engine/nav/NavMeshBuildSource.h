#pragma once
// One piece of geometry handed to the navigation-mesh bake: a triangle mesh in its own space,
// the matrix that places it in the world, and its area. Walkable geometry is the ground a map
// marks as walkable; geometry with area NavMeshAreas::NotWalkable (boxes, walls) cuts holes.
//
// Winding: a triangle (a, b, c) faces up when cross(b - a, c - a) points up; only faces that
// point up within the agent's slope are walkable.
#include "engine/nav/NavMeshAreas.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct NavMeshBuildSource {
  std::vector<glm::vec3> vertices;
  /// Three indices per triangle.
  std::vector<int> indices;
  glm::mat4 transform{1.0f};
  int area = NavMeshAreas::Walkable;

  /// A horizontal rectangle centred on `center`, `sizeX` by `sizeZ`, facing up.
  static NavMeshBuildSource Quad(const glm::vec3& center, float sizeX, float sizeZ,
                                 int area = NavMeshAreas::Walkable);
  /// A box centred on `center` with its full extents in `size`, every face pointing outwards.
  static NavMeshBuildSource Box(const glm::vec3& center, const glm::vec3& size,
                                int area = NavMeshAreas::NotWalkable);
};

}  // namespace engine
