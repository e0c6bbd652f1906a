#pragma once
// Path planning shared by NavMesh::CalculatePath and NavMeshAgent. Internal to engine/nav.
#include "engine/nav/NavMeshData.h"

#include <array>
#include <vector>

namespace engine::nav {

/// Search nodes of the shared query (paths across a 60 x 60 m map use a few hundred).
inline constexpr int kQueryNodes = 4096;
/// Polygons a path may cross.
inline constexpr int kMaxPathPolys = 256;
/// How far from a requested point the mesh is searched for it (half extents of the box).
inline constexpr glm::vec3 kPointQueryExtents{2.0f, 4.0f, 2.0f};

struct PlannedPath {
  std::array<dtPolyRef, kMaxPathPolys> polys{};
  int count = 0;
  /// Where the path ends: the requested point on the mesh, or the nearest reachable point.
  glm::vec3 end{0.0f};
  bool partial = false;
};

/// Plans from (startRef, startPos) to the mesh point nearest `target`. False when the target is
/// not near the mesh or no polygon path exists.
bool PlanPath(const NavMeshData& data, const dtQueryFilter& filter, dtPolyRef startRef, const glm::vec3& startPos,
              const glm::vec3& target, PlannedPath& out);

/// The corners of a planned path, from `startPos` to its end.
std::vector<glm::vec3> StraightPath(const NavMeshData& data, const glm::vec3& startPos, const PlannedPath& path);

}  // namespace engine::nav
