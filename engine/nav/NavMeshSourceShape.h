#pragma once
// NavMeshSourceShape: marks a piece of a map's static geometry for the navigation-mesh bake: a
// box, a horizontal quad or a triangle mesh in its object's local space, either walkable ground
// or an obstacle (area NavMeshAreas::NotWalkable). A NavMeshSurface above it collects it.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAreas.h"
#include "engine/nav/NavMeshBuildSource.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class NavMeshSourceShape : public Component {
 public:
  enum class Shape { Box, Quad, Mesh };

  Shape shape = Shape::Box;
  glm::vec3 center{0.0f};
  /// Box: full extents; Quad: size.x by size.z (y unused).
  glm::vec3 size{1.0f};
  /// Mesh: vertices and three indices per triangle (walkable faces wound as NavMeshBuildSource says).
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  int area = NavMeshAreas::Walkable;

  /// The shape in world space, as the bake takes it.
  NavMeshBuildSource ToBuildSource() const;
};

}  // namespace engine
